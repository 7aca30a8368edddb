// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/art/Drawing.h"

namespace vk::art {

// Gives the pictures repeatable pixel noise, lit edges for boxes and free shapes, and a shaded
// text style. The drawing helpers change the canvas passed in, while the text style only carries
// settings and a fill function that renderText calls later for each letter pixel.
unsigned pixelHash(int x, int y, int salt)
{
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
        static_cast<unsigned>(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

void bevel(Canvas& c, int x, int y, int w, int h, std::uint8_t light, std::uint8_t dark, std::uint8_t inside, bool sunk)
{
    c.rect(x, y, w, h, inside);
    const std::uint8_t tl = sunk ? dark : light;
    const std::uint8_t br = sunk ? light : dark;
    c.hline(x, x + w - 1, y, tl);
    c.vline(x, y, y + h - 1, tl);
    // Starting one pixel in leaves the top-right and bottom-left corners in the top-left colour.
    c.hline(x + 1, x + w - 1, y + h - 1, br);
    c.vline(x + w - 1, y + 1, y + h - 1, br);
}

TextStyle shinyText(const ColourTable& c, const std::string& ramp, int top, int bottom, int scale, int outline,
                    int shadow)
{
    TextStyle s;
    s.scaleX = scale;
    s.scaleY = scale;
    // The table is held by reference and must outlive the style; the ramp name is copied.
    s.fill = [&c, ramp, top, bottom](int row, int height) {
        // Bright upper half, then a step down, as in enamel signs.
        if (height <= 1)
            return c(ramp, top);
        const int span = top - bottom;
        // With top 7, bottom 3 and height 7, rows 0, 3 and 6 get shades 7, 5 and 3.
        const int shade = top - span * row / (height - 1);
        return c(ramp, row < height / 2 ? std::max(shade, (top + bottom + 1) / 2) : shade);
    };
    s.outline = outline;
    s.shadow = shadow;
    return s;
}

} // namespace vk::art

namespace vk::art {

void shadeShape(Canvas& shape, std::uint8_t body, std::uint8_t light, std::uint8_t shade, int rim)
{
    const Canvas mask = shape;
    for (int y = 0; y < shape.height(); ++y)
        for (int x = 0; x < shape.width(); ++x) {
            if (mask.at(x, y) == clear)
                continue;
            std::uint8_t c = body;
            // Tested before the light rim, so a part too thin for both becomes `shade`.
            if (mask.at(x + rim, y + rim) == clear || mask.at(x + 1, y + rim + 1) == clear)
                c = shade;
            else if (mask.at(x - rim, y - rim) == clear || mask.at(x - 1, y - rim) == clear)
                c = light;
            shape.set(x, y, c);
        }
}

} // namespace vk::art
