// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/Presentation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace vk {

ColourTable colourTable(const Palette& palette, ColourMode mode)
{
    ColourTable table{};
    // The one place where the palette becomes device colours, and so where
    // the player's colour choice is applied.
    const auto entries = showColours(mode, palette.entries());
    for (int i = 0; i < shownPaletteEntries; ++i) {
        const auto& e = entries[static_cast<std::size_t>(i)];
        table[static_cast<std::size_t>(i)] =
            0xFF000000u | (std::uint32_t{e.red} << 16) | (std::uint32_t{e.green} << 8) | e.blue;
    }
    for (std::size_t i = shownPaletteEntries; i < table.size(); ++i)
        table[i] = 0xFF000000u;
    return table;
}

void expandPicture(const std::uint8_t* src, int width, int height, const ColourTable& colours, std::uint32_t* dst,
                   std::size_t dstStride, int scale)
{
    expandPicture(src, static_cast<std::size_t>(width), width, height, colours, dst, dstStride, scale);
}

namespace {

// Eight indices a load: a store to the output may alias the input (bytes
// alias everything), so one index at a time would be read again after every
// store.
template <class Put>
void eachColour(const std::uint8_t* in, std::size_t width, const ColourTable& colours, Put&& put)
{
    std::size_t x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; x + 8 <= width; x += 8) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, in + x, sizeof eight);
            for (std::size_t k = 0; k < 8; ++k)
                put(x + k, colours[(eight >> (8 * k)) & 0xFFu]);
        }
    }
    for (; x < width; ++x)
        put(x, colours[in[x]]);
}

} // namespace

void expandPicture(const std::uint8_t* src, std::size_t srcStride, int width, int height, const ColourTable& colours,
                   std::uint32_t* dst, std::size_t dstStride, int scale)
{
    const auto w = static_cast<std::size_t>(width);
    const auto s = static_cast<std::size_t>(scale);
    // Each output row is made a piece at a time in a buffer that stays in
    // the first-level cache, and copied from there into its scale rows: a
    // copy writes whole cache lines, where a store of one colour at a time
    // first reads each line of the destination in. Three times as fast at
    // scale 3 into a buffer of several megabytes.
    constexpr std::size_t pieceOut = 1024; // output pixels, 4 KiB
    if (s > pieceOut) {
        for (int y = 0; y < height; ++y)
            for (std::size_t x = 0; x < w; ++x)
                for (std::size_t k = 0; k < s; ++k)
                    std::fill_n(dst + (static_cast<std::size_t>(y) * s + k) * dstStride + x * s, s,
                                colours[src[static_cast<std::size_t>(y) * srcStride + x]]);
        return;
    }
    alignas(64) std::array<std::uint32_t, pieceOut> piece;
    std::uint32_t* out = piece.data();
    const std::size_t pieceIn = pieceOut / s;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = src + static_cast<std::size_t>(y) * srcStride;
        std::uint32_t* first = dst + static_cast<std::size_t>(y) * s * dstStride;
        for (std::size_t from = 0; from < w; from += pieceIn) {
            const std::size_t count = std::min(pieceIn, w - from);
            switch (s) {
            case 1: eachColour(in + from, count, colours, [out](std::size_t x, std::uint32_t c) { out[x] = c; }); break;
            case 2:
                eachColour(in + from, count, colours,
                           [out](std::size_t x, std::uint32_t c) { out[2 * x] = out[2 * x + 1] = c; });
                break;
            case 3: // the window's usual size
                eachColour(in + from, count, colours,
                           [out](std::size_t x, std::uint32_t c) { out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = c; });
                break;
            default:
                eachColour(in + from, count, colours, [out, s](std::size_t x, std::uint32_t c) {
                    for (std::size_t k = 0; k < s; ++k)
                        out[x * s + k] = c;
                });
                break;
            }
            for (std::size_t k = 0; k < s; ++k)
                std::memcpy(first + k * dstStride + from * s, out, count * s * sizeof(std::uint32_t));
        }
    }
}

namespace {

// The first column from `from` on where two rows differ, or `to`.
std::size_t firstDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t from, std::size_t to)
{
    std::size_t x = from;
    // Eight pixels a step while both words are the same.
    for (; x + 8 <= to; x += 8) {
        std::uint64_t wa = 0;
        std::uint64_t wb = 0;
        std::memcpy(&wa, a + x, 8);
        std::memcpy(&wb, b + x, 8);
        if (wa != wb)
            break;
    }
    while (x < to && a[x] == b[x])
        ++x;
    return x;
}

// One past the last column before `to` where two rows differ, or `from`.
std::size_t lastDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t from, std::size_t to)
{
    std::size_t x = to;
    for (; x >= from + 8; x -= 8) {
        std::uint64_t wa = 0;
        std::uint64_t wb = 0;
        std::memcpy(&wa, a + x - 8, 8);
        std::memcpy(&wb, b + x - 8, 8);
        if (wa != wb)
            break;
    }
    while (x > from && a[x - 1] == b[x - 1])
        --x;
    return x;
}

} // namespace

PixelRect changedBox(const std::uint8_t* a, const std::uint8_t* b, int width, int height)
{
    return changedBox(a, b, width, PixelRect{0, 0, width, height});
}

PixelRect changedBox(const std::uint8_t* a, const std::uint8_t* b, int width, PixelRect area)
{
    if (area.empty())
        return {};
    const auto w = static_cast<std::size_t>(width);
    const auto from = static_cast<std::size_t>(area.left);
    const auto to = static_cast<std::size_t>(area.right);
    const auto rowDiffers = [&](int y) {
        const std::size_t at = static_cast<std::size_t>(y) * w + from;
        return std::memcmp(a + at, b + at, to - from) != 0;
    };
    int top = area.top;
    while (top < area.bottom && !rowDiffers(top))
        ++top;
    if (top == area.bottom)
        return {};
    int bottom = area.bottom;
    while (!rowDiffers(bottom - 1))
        --bottom;
    // Each row of the band only needs looking at outside the columns that
    // are already known to hold a change.
    std::size_t left = to;
    std::size_t right = from;
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* ra = a + static_cast<std::size_t>(y) * w;
        const std::uint8_t* rb = b + static_cast<std::size_t>(y) * w;
        if (left > from)
            left = std::min(left, firstDifference(ra, rb, from, left));
        if (right < to)
            right = std::max(right, lastDifference(ra, rb, right, to));
        if (left == from && right == to)
            break;
    }
    return {static_cast<int>(left), top, static_cast<int>(right), bottom};
}

int wholeScale(double areaWidth, double areaHeight, int pictureWidth, int pictureHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return 1;
    // A hair of tolerance: 1.5 x 320 computed in floating point must give 480.
    const double across = std::floor(areaWidth / pictureWidth + 1e-9);
    const double down = std::floor(areaHeight / pictureHeight + 1e-9);
    return std::max(1, static_cast<int>(std::min(across, down)));
}

SharpFill sharpFill(double areaWidth, double areaHeight, int pictureWidth, int pictureHeight)
{
    const int whole = wholeScale(areaWidth, areaHeight, pictureWidth, pictureHeight);
    SharpFill fill{whole, pictureWidth * whole, pictureHeight * whole, false};
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return fill;
    // The axis that runs out first sets the size; the other follows the
    // picture's shape, rounded down so that it still fits.
    const double across = areaWidth / pictureWidth;
    const double down = areaHeight / pictureHeight;
    const double fit = std::min(across, down);
    if (fit < 1.0)
        return fill;
    int width = static_cast<int>(std::floor(pictureWidth * fit + 1e-9));
    int height = static_cast<int>(std::floor(pictureHeight * fit + 1e-9));
    width = std::min(width, static_cast<int>(std::floor(areaWidth + 1e-9)));
    height = std::min(height, static_cast<int>(std::floor(areaHeight + 1e-9)));
    if (width <= fill.width || height <= fill.height)
        return fill;
    fill.preScale = whole + 1;
    fill.width = width;
    fill.height = height;
    fill.smoothed = true;
    return fill;
}

} // namespace vk
