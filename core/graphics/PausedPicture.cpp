// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphics/PausedPicture.h"

#include "core/graphics/Lettering.h"
#include "core/graphics/Palette.h"
#include "core/graphics/PixelBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vk {

namespace {

// Perceived brightness, in the weights of ordinary video, times 1000.
int brightness(const PaletteEntry& e) { return 299 * e.red + 587 * e.green + 114 * e.blue; }

// Squared differences need no root, as dimmingMap() only compares them. The largest sum, 9 * 255 *
// 255 = 585225, fits an int.
int distance(const PaletteEntry& e, int red, int green, int blue)
{
    const int dr = e.red - red;
    const int dg = e.green - green;
    const int db = e.blue - blue;
    // Green counts most and blue least, as the eye sees them.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

std::size_t at(const PixelBuffer& picture, int x, int y)
{
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x);
}

// Draws only the set mask pixels, each as a scale x scale square, and leaves the rest of the
// picture alone. Dividing by scale finds the mask pixel: at scale 3, x of 0 to 2 reads column 0
// and 3 to 5 column 1. Parts outside the picture are skipped, so left and top may be negative.
void stamp(PixelBuffer& picture, const LetterMask& mask, int scale, int left, int top, std::uint8_t colour)
{
    for (int y = 0; y < mask.height * scale; ++y) {
        const int py = top + y;
        if (py < 0 || py >= picture.height)
            continue;
        for (int x = 0; x < mask.width * scale; ++x) {
            const int px = left + x;
            if (px >= 0 && px < picture.width && mask.at(x / scale, y / scale))
                picture.pixels[at(picture, px, py)] = colour;
        }
    }
}

// The text with its shadow one of its pixels down and to the right, which
// keeps the letters readable over light parts of the picture.
void letter(PixelBuffer& picture, const Palette& palette, const LetterMask& mask, int scale, int left, int top)
{
    // The shadow goes first, so that the letters cover it where the two overlap.
    stamp(picture, mask, scale, left + scale, top + scale, PausedPicture::darkestIndex(palette));
    stamp(picture, mask, scale, left, top, PausedPicture::lightestIndex(palette));
}

} // namespace

// Compares the shown entries only; of equally bright ones the lowest index wins.
std::uint8_t PausedPicture::lightestIndex(const Palette& palette)
{
    int best = 0;
    for (int i = 1; i < shownPaletteEntries; ++i)
        if (brightness(palette.entries()[static_cast<std::size_t>(i)]) >
            brightness(palette.entries()[static_cast<std::size_t>(best)]))
            best = i;
    return static_cast<std::uint8_t>(best);
}

std::uint8_t PausedPicture::darkestIndex(const Palette& palette)
{
    int best = 0;
    for (int i = 1; i < shownPaletteEntries; ++i)
        if (brightness(palette.entries()[static_cast<std::size_t>(i)]) <
            brightness(palette.entries()[static_cast<std::size_t>(best)]))
            best = i;
    return static_cast<std::uint8_t>(best);
}

std::vector<std::uint8_t> PausedPicture::dimmingMap(const Palette& palette)
{
    const auto& entries = palette.entries();
    // Starting from the darkest index settles entries 236 to 255, which the loop below does not
    // visit.
    std::vector<std::uint8_t> map(entries.size(), darkestIndex(palette));
    for (int i = 0; i < shownPaletteEntries; ++i) {
        const PaletteEntry& from = entries[static_cast<std::size_t>(i)];
        // Whole-number division rounds down: at 40 percent, 255 becomes 102 and 99 becomes 39.
        const int red = from.red * keptBrightness / 100;
        const int green = from.green * keptBrightness / 100;
        const int blue = from.blue * keptBrightness / 100;
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (int j = 0; j < shownPaletteEntries; ++j) {
            const int d = distance(entries[static_cast<std::size_t>(j)], red, green, blue);
            // The strict test keeps the lowest index among equally near colours.
            if (d < bestDistance) {
                bestDistance = d;
                best = j;
            }
        }
        map[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(best);
    }
    return map;
}

void PausedPicture::show(PixelBuffer& picture, const Palette& palette, std::string_view caption, std::string_view hint)
{
    // Must come before the copy below: otherwise a second show() would save the dimmed picture as
    // the game's own pixels.
    hide(picture);
    if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0)
        return;
    const std::size_t count = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    saved.assign(picture.pixels, picture.pixels + count);
    shown = true;

    const std::vector<std::uint8_t> map = dimmingMap(palette);
    // The map has an entry for each of the 256 byte values, so no pixel can index past it.
    for (std::size_t i = 0; i < count; ++i)
        picture.pixels[i] = map[picture.pixels[i]];

    const LetterMask mask = letterMask(caption);
    // Centres the scaled caption: in a picture 320 wide, a mask 50 wide covers 150 pixels and
    // starts at 85. A caption wider than the picture gives a negative left, and stamp() clips both
    // sides.
    const int left = (picture.width - mask.width * captionScale) / 2;
    const int top = (picture.height - mask.height * captionScale) / 2;
    letter(picture, palette, mask, captionScale, left, top);
    // The line under it is lettered at the size of the game's own texts
    // ("POÄNG/SCORE" on the panel): one picture pixel a letter pixel.
    const LetterMask line = letterMask(hint);
    // The extra mask row is the caption's shadow, which reaches one scaled pixel lower. With top
    // 80 and a mask 10 high, the line starts at 80 + 33 + 6 = 119.
    letter(picture, palette, line, 1, (picture.width - line.width) / 2,
           top + (mask.height + 1) * captionScale + hintGap);
    picture.pixelsWrittenDirectly();
}

void PausedPicture::hide(PixelBuffer& picture)
{
    if (!shown)
        return;
    shown = false;
    // The saved pixels go back only if their count still matches the picture's; otherwise the copy
    // could run past the block, so they are dropped.
    if (picture.pixels != nullptr &&
        saved.size() == static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
        std::memcpy(picture.pixels, saved.data(), saved.size());
    saved.clear();
    picture.pixelsWrittenDirectly();
}

} // namespace vk
