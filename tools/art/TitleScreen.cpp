// The title screen: the game's name over a sunset sky, the two characters
// on a stage where the marker points at them, and the prompt strip's band.
// The marker bobs over x 120 and x 280 between rows 67 and 168, so the sky
// there is kept clear and the characters stand just below it.

#include "Drawing.h"
#include "Pictures.h"

#include <cmath>

namespace vk::art {

namespace {

constexpr int stageTop = 240;

void sky(Canvas& s, const ColourTable& c)
{
    const int shades = c.shades("sky");
    for (int y = 0; y < stageTop; ++y) {
        // Bands of the ramp with a two-row checker dither between them.
        const double pos = static_cast<double>(y) / stageTop * (shades - 1);
        const int band = static_cast<int>(pos);
        const double f = pos - band;
        for (int x = 0; x < 320; ++x) {
            const bool up = f > 0.75 && (x + y) % 2 == 0;
            s.set(x, y, c("sky", band + (up ? 1 : 0)));
        }
    }
    // Stars, thinning out towards the horizon.
    for (int y = 2; y < 150; ++y)
        for (int x = 2; x < 318; ++x) {
            const unsigned h = pixelHash(x, y, 21);
            if (h % (180 + static_cast<unsigned>(y) * 6) != 0)
                continue;
            s.set(x, y, h % 3 == 0 ? c("gold", 10) : c("grey", 10));
            if (h % 5 == 0) {
                s.set(x - 1, y, c("sky", 6));
                s.set(x + 1, y, c("sky", 6));
                s.set(x, y - 1, c("sky", 6));
                s.set(x, y + 1, c("sky", 6));
            }
        }
    // Far hills against the sunset.
    for (int x = 0; x < 320; ++x) {
        const double ridge = 212 + 9 * std::sin(x * 0.031) + 5 * std::sin(x * 0.083 + 1.3);
        for (int y = static_cast<int>(ridge); y < stageTop; ++y)
            s.set(x, y, c("violet", y < ridge + 2 ? 2 : 1));
    }
}

void stage(Canvas& s, const ColourTable& c)
{
    for (int y = stageTop; y < 400; ++y)
        for (int x = 0; x < 320; ++x) {
            const int plank = (y - stageTop) / 7;
            int shade = 4 + (plank % 2);
            if ((y - stageTop) % 7 == 0)
                shade = 2;
            else if ((x + plank * 37) % 61 == 0)
                shade = 2;
            s.set(x, y, c("stage", shade));
        }
    s.hline(0, 319, stageTop, c("stage", 8));
    s.hline(0, 319, stageTop + 1, c("stage", 6));
    // Spotlights on the two places.
    for (int cx : {120, 280})
        for (int y = stageTop - 4; y < stageTop + 12; ++y)
            for (int x = cx - 40; x <= cx + 40; ++x) {
                const double u = (x + 0.5 - cx) / 38.0;
                const double v = (y + 0.5 - (stageTop + 4)) / 8.0;
                if (u * u + v * v <= 1.0 && y > stageTop + 1)
                    s.set(x, y, c("stage", (u * u + v * v < 0.45) ? 9 : 7));
            }
}

void characters(Canvas& s, const ColourTable& c)
{
    for (int ch = 0; ch < 2; ++ch) {
        const int cx = ch == 0 ? 120 : 280;
        const Canvas big = characterFigure(c, ch, 1, 0).scaled(2, 2);
        // A soft shadow under the feet, then the figure.
        s.ellipse(cx, stageTop + 5, 20, 4, c("stage", 3));
        s.blit(big, cx - 32, stageTop + 6 - 62);
        TextStyle name = shinyText(c, ch == 0 ? "red" : "green", 10, 6, 1, c("ink", 0), c("ink", 1));
        drawTextCentred(s, ch == 0 ? "STARK/STRONG" : "SNABB/QUICK", name, cx, stageTop + 18);
        TextStyle note = plain(c("stage", 9));
        note.shadow = c("stage", 1);
        drawTextCentred(s, ch == 0 ? "2 SLAG/2 HITS" : "5 SLAG/5 HITS", note, cx, stageTop + 29);
    }
}

void name(Canvas& s, const ColourTable& c)
{
    TextStyle number = shinyText(c, "gold", 11, 5, 4, c("ink", 0), c("sky", 0));
    number.shadowDx = 2;
    number.shadowDy = 2;
    number.spacing = 1;
    drawTextCentred(s, "447 447", number, 160, 4);
    TextStyle title = shinyText(c, "orange", 7, 2, 3, c("ink", 0), c("sky", 0));
    title.shadowDx = 2;
    title.shadowDy = 2;
    drawTextCentred(s, "VINDELKAST", title, 160, 38);
}

void texts(Canvas& s, const ColourTable& c)
{
    TextStyle t = plain(c("grey", 11));
    t.shadow = c("stage", 0);
    drawTextCentred(s, "VÄLJ MED PILARNA/CHOOSE WITH THE ARROWS", t, 160, 292);
    TextStyle g = plain(c("gold", 9));
    g.shadow = c("stage", 0);
    drawTextCentred(s, "HITTA 447 447 I LÅDORNA/FIND 447 447 IN THE BOXES", g, 160, 308);
    drawTextCentred(s, "AKTA DIG FÖR SPÖKENA/BEWARE OF THE GHOSTS", t, 160, 324);
    TextStyle small = plain(c("stage", 9));
    small.shadow = c("stage", 0);
    drawTextCentred(s, "NUMMERUGGLAN 447 447 PRESENTERAR/PRESENTS", small, 160, 348);
    // The band behind the prompt strip at (13, 381), 154 x 10, with the
    // sponsor's number on its right to balance it.
    s.rect(0, 376, 320, 20, c("panel", 1));
    s.hline(0, 319, 375, c("gold", 6));
    s.hline(0, 319, 396, c("gold", 4));
    s.vline(172, 378, 393, c("panel", 4));
    TextStyle number = shinyText(c, "gold", 9, 6, 1, -1, c("ink", 0));
    drawTextCentred(s, "RING 447 447", number, 246, 382);
}

Canvas background(const ColourTable& c)
{
    Canvas s(320, 400);
    sky(s, c);
    stage(s, c);
    name(s, c);
    characters(s, c);
    texts(s, c);
    return s;
}

Canvas prompt(const ColourTable& c)
{
    Canvas p(154, 10, c("panel", 1));
    TextStyle t = shinyText(c, "gold", 11, 7, 1, -1, c("ink", 0));
    t.outline = -1;
    drawTextCentred(p, "TRYCK MELLANSLAG/PRESS SPACE", t, 77, 1);
    return p;
}

Canvas pointingHand(const ColourTable& c)
{
    Canvas h(50, 66);
    const std::uint8_t light = c("grey", 11);
    const std::uint8_t body = c("grey", 10);
    const std::uint8_t shade = c("grey", 8);
    const std::uint8_t crease = c("grey", 5);
    // Back of the hand, with the thumb on the left.
    h.rect(10, 10, 30, 14, body);
    h.ellipse(25, 27, 15, 14, body);
    h.ellipse(22, 22, 10, 9, light);
    h.ellipse(9, 30, 5, 9, body);
    h.ellipse(8, 28, 3, 6, light);
    // Three curled fingers across the bottom right.
    for (int k = 0; k < 3; ++k) {
        const double fx = 27 + k * 5.5;
        h.ellipse(fx, 40 - k * 1.5, 4.2, 5, body);
        h.ellipse(fx - 1, 39 - k * 1.5, 2.5, 3, light);
    }
    // The pointing finger, down to the tip.
    h.rect(14, 30, 11, 28, body);
    h.ellipse(19.5, 58, 5.5, 5.5, body);
    h.vline(16, 32, 58, light);
    h.vline(17, 32, 58, light);
    h.vline(24, 32, 58, shade);
    h.hline(16, 22, 45, crease);
    h.hline(16, 22, 52, crease);
    // Creases between the thumb, the finger and the curled fingers.
    h.line(13, 22, 13, 34, crease);
    h.line(25, 33, 25, 46, crease);
    h.line(31, 36, 31, 44, crease);
    h.line(36, 34, 36, 42, crease);
    // The cuff, over the wrist.
    h.rect(9, 1, 32, 11, c("red", 6));
    h.hline(9, 40, 1, c("red", 9));
    h.hline(9, 40, 11, c("red", 3));
    h.hline(9, 40, 5, c("gold", 9));
    h.hline(9, 40, 6, c("gold", 6));
    h.outline(c("ink", 0), false);
    return h;
}

} // namespace

Frames titleScreen(const ColourTable& c)
{
    return {background(c), prompt(c), pointingHand(c)};
}

} // namespace vk::art
