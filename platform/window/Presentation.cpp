/*
 * Turns palette indices into 32-bit colours, finds the part of a picture that changed and works
 * out how large to show it. colourTable is built first and expandPicture then looks up each index
 * in it, while changedBox compares two index pictures so that a caller can expand only the box
 * that differs. wholeScale picks a whole factor, and sharpFill starts from it to see whether a
 * fractional size fills the area better. The functions keep no state between calls, and the caller
 * owns the pixel buffers.
 */
#include "window/Presentation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vk {

ColourTable colourTable(const Palette& palette)
{
    ColourTable table{};
    const auto& entries = palette.entries();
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

// srcStride may exceed width, which lets a box inside a wider picture be expanded in place; src
// and dst then point at the box's top left corner. Destination pixels past width x scale in a row
// stay untouched.
void expandPicture(const std::uint8_t* src, std::size_t srcStride, int width, int height, const ColourTable& colours,
                   std::uint32_t* dst, std::size_t dstStride, int scale)
{
    const auto w = static_cast<std::size_t>(width);
    const auto s = static_cast<std::size_t>(scale);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = src + static_cast<std::size_t>(y) * srcStride;
        std::uint32_t* first = dst + static_cast<std::size_t>(y) * s * dstStride;
        if (s == 1) {
            for (std::size_t x = 0; x < w; ++x)
                first[x] = colours[in[x]];
            continue;
        }
        std::uint32_t* out = first;
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint32_t c = colours[in[x]];
            for (std::size_t k = 0; k < s; ++k)
                *out++ = c;
        }
        // The other rows of the square are copies of the first.
        for (std::size_t k = 1; k < s; ++k)
            std::memcpy(first + k * dstStride, first, w * s * sizeof(std::uint32_t));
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
        // memcpy reads the word at any alignment, since from can be any column.
        std::memcpy(&wa, a + x, 8);
        std::memcpy(&wb, b + x, 8);
        if (wa != wb)
            break;
    }
    // With from 0, to 20 and a difference at column 13, the words stop at 8 and this loop walks on
    // to 13; it also covers a tail shorter than eight.
    while (x < to && a[x] == b[x])
        ++x;
    return x;
}

// One past the last column before `to` where two rows differ, or `from`.
std::size_t lastDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t from, std::size_t to)
{
    std::size_t x = to;
    // Comparing with from + 8 keeps x - 8 from passing below from, where the unsigned value could
    // wrap.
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
    // Row top is known to differ, so this stops at top + 1 at the latest and needs no bound of its
    // own.
    while (!rowDiffers(bottom - 1))
        --bottom;
    // Each row of the band only needs looking at outside the columns that
    // are already known to hold a change.
    std::size_t left = to;
    std::size_t right = from;
    // left and right start crossed; row top differs, so its scan sets both. Later rows are
    // searched only before left and from right on: changes at columns 5 and 9 in one row, then at
    // 3 in the next, give a box from 3 to 10.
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

// For an area of 1024 x 739 and a 320 x 400 picture, whole is 1 and fit is 1.8475, which gives 591
// x 739, drawn at factor 2 and scaled down.
SharpFill sharpFill(double areaWidth, double areaHeight, int pictureWidth, int pictureHeight)
{
    const int whole = wholeScale(areaWidth, areaHeight, pictureWidth, pictureHeight);
    SharpFill fill{whole, pictureWidth * whole, pictureHeight * whole, false};
    // Returned before the divisions below, where an empty picture would divide by zero.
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
    // Unless both axes gain at least a pixel, the whole factor stays: 660 x 800 has fit 2 and
    // keeps 640 x 800 unsmoothed.
    if (width <= fill.width || height <= fill.height)
        return fill;
    // fit lies below whole + 1, so the picture drawn at that factor is shrunk, not stretched.
    fill.preScale = whole + 1;
    fill.width = width;
    fill.height = height;
    fill.smoothed = true;
    return fill;
}

} // namespace vk
