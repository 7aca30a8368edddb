// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/Presentation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vk {
namespace {

// Colours are packed as 0xAARRGGBB with full alpha, so red 0x12, green 0x34, blue 0x56 becomes
// 0xFF123456. Entries 0 and 235 are the two ends of the range that is shown; from 236 on, the
// table holds opaque black whatever the palette has there.
TEST(Presentation, ColourTableTakesTheShownEntriesAndBlacksOutTheRest)
{
    Palette palette;
    palette.fillGradient(0, 1, 0x12, 0x34, 0x56, 0x12, 0x34, 0x56);
    palette.fillGradient(235, 1, 0xFE, 0x01, 0x80, 0xFE, 0x01, 0x80);
    const ColourTable table = colourTable(palette);
    EXPECT_EQ(table[0], 0xFF123456u);
    EXPECT_EQ(table[235], 0xFFFE0180u);
    // Entry 236 is the transparent index; nothing shows it.
    for (std::size_t i = 236; i < 256; ++i)
        EXPECT_EQ(table[i], 0xFF000000u) << i;
}

TEST(Presentation, ExpandsEachPixelIntoASquare)
{
    ColourTable colours{};
    // Each colour carries its own index in the low byte, so a wrong pixel in a failure message
    // tells which source index it came from.
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
    const std::uint8_t src[] = {1, 2, 3, //
                                4, 5, 6};
    for (int scale : {1, 2, 3}) {
        // At scale 2 a row is 6 pixels plus 2 of padding, so the stride is 8. A routine that took
        // the picture's width for the stride would put the second row in the wrong place.
        const std::size_t stride = 3 * static_cast<std::size_t>(scale) + 2; // padded rows
        // The fill value is no entry of this table (they all begin with 0xFF0000), so a pixel left
        // unwritten cannot pass for a converted one.
        std::vector<std::uint32_t> dst(stride * 2 * static_cast<std::size_t>(scale), 0xDEADBEEFu);
        expandPicture(src, 3, 2, colours, dst.data(), stride, scale);
        // Integer division leads back to the source pixel: at scale 2, output (5, 3) comes from
        // column 2 of row 1, which is index 6.
        for (std::size_t y = 0; y < 2u * scale; ++y) {
            for (std::size_t x = 0; x < 3u * scale; ++x)
                EXPECT_EQ(dst[y * stride + x], colours[src[(y / scale) * 3 + x / scale]])
                    << "scale " << scale << " at " << x << "," << y;
            // The padding of each row is left alone.
            EXPECT_EQ(dst[y * stride + 3u * scale], 0xDEADBEEFu);
        }
    }
}

TEST(Presentation, ExpandsRowsOfAnyLengthAtEachScale)
{
    // Rows taken eight indices at a time, with a remainder; and rows longer
    // than the piece an output row is made in, at every scale.
    ColourTable colours{};
    // The multiplier is odd, so the 256 colours stay distinct even at 254 and 255, where the
    // product carries past 24 bits into an alpha that is already full.
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x010305u);
    // 19 is two steps of eight and three left over; 1100 is the long row, which grows to 5500
    // output pixels at scale 5.
    for (const int width : {19, 1100})
        for (int scale : {1, 2, 3, 4, 5}) {
            SCOPED_TRACE(width);
            constexpr int height = 3;
            std::vector<std::uint8_t> src(static_cast<std::size_t>(width * height));
            // Modulo 256 the step of 37 repeats no value within 256 pixels, so a piece taken from
            // a slightly wrong place shows up as wrong colours.
            for (std::size_t i = 0; i < src.size(); ++i)
                src[i] = static_cast<std::uint8_t>(i * 37 + 11);
            const std::size_t stride = static_cast<std::size_t>(width * scale) + 1;
            std::vector<std::uint32_t> dst(stride * height * static_cast<std::size_t>(scale), 0xDEADBEEFu);
            expandPicture(src.data(), width, height, colours, dst.data(), stride, scale);
            // The inner loop runs one pixel past the picture, to the single padding pixel of each
            // row, which must still hold the fill value.
            for (std::size_t y = 0; y < static_cast<std::size_t>(height * scale); ++y)
                for (std::size_t x = 0; x <= static_cast<std::size_t>(width * scale); ++x) {
                    const std::uint32_t expected = x == static_cast<std::size_t>(width * scale)
                        ? 0xDEADBEEFu
                        : colours[src[(y / scale) * width + x / scale]];
                    // An assertion that stops at the first wrong pixel, since one slip could
                    // otherwise print thousands of failures.
                    ASSERT_EQ(dst[y * stride + x], expected) << "scale " << scale << " at " << x << "," << y;
                }
        }
}

TEST(Presentation, AScaleWiderThanAPieceStillFillsEachSquare)
{
    ColourTable colours{};
    colours[7] = 0xFF123456u;
    colours[9] = 0xFF654321u;
    const std::uint8_t src[] = {7, 9};
    constexpr std::size_t scale = 1500;
    const std::size_t stride = 2 * scale;
    // 1500 rows of 3000 pixels, 4.5 million in all, with no padding.
    std::vector<std::uint32_t> dst(stride * scale, 0xDEADBEEFu);
    expandPicture(src, 2, 1, colours, dst.data(), stride, static_cast<int>(scale));
    // The samples sit on both sides of the seam: x = 1499 is the last column of the first square
    // and x = 1500 the first of the second.
    for (std::size_t y : {std::size_t{0}, scale / 2, scale - 1})
        for (std::size_t x : {std::size_t{0}, scale - 1, scale, stride - 1})
            EXPECT_EQ(dst[y * stride + x], x < scale ? colours[7] : colours[9]) << x << "," << y;
    // The samples show where the colours lie; the count shows that the first square has no holes
    // and does not spill over: exactly 1500 * 1500 = 2,250,000 pixels.
    EXPECT_EQ(std::count(dst.begin(), dst.end(), colours[7]), static_cast<std::ptrdiff_t>(scale * scale));
}

TEST(Presentation, ExpandsAPartOfAPictureWithLongerRows)
{
    ColourTable colours{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
    // Columns 1 and 2 of rows 1 and 2 of a 4 x 3 picture, at scale 2.
    const std::uint8_t picture[] = {0, 1, 2,  3, //
                                    4, 5, 6,  7, //
                                    8, 9, 10, 11};
    const std::size_t stride = 5;
    std::vector<std::uint32_t> dst(stride * 4, 0xDEADBEEFu);
    // This overload takes the source's row length (4) apart from the part's width and height (2
    // and 2). The pointer skips one row and one column, so the first index read is 5 and the next
    // row starts at 9.
    expandPicture(picture + 4 + 1, 4, 2, 2, colours, dst.data(), stride, 2);
    const std::uint32_t x = 0xDEADBEEFu;
    const std::vector<std::uint32_t> expected = {
        colours[5], colours[5], colours[6],  colours[6],  x, //
        colours[5], colours[5], colours[6],  colours[6],  x, //
        colours[9], colours[9], colours[10], colours[10], x, //
        colours[9], colours[9], colours[10], colours[10], x,
    };
    // Comparing the whole buffer covers the padding column as well.
    EXPECT_EQ(dst, expected);
}

TEST(Presentation, ChangedBoxHoldsExactlyTheDifferingPixels)
{
    constexpr int width = 37; // not a multiple of the eight-pixel steps
    constexpr int height = 9;
    // The right and bottom edges are exclusive: a change at (20, 4) alone gives {20, 4, 21, 5}. No
    // change gives the empty default rectangle.
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> changed;
        PixelRect expected;
    } cases[] = {
        {"nothing", {}, {}},
        {"one pixel", {{20, 4}}, {20, 4, 21, 5}},
        {"the first and the last pixel", {{0, 0}, {36, 8}}, {0, 0, 37, 9}},
        {"the left edge of a row and the right edge of another", {{0, 3}, {36, 5}}, {0, 3, 37, 6}},
        {"columns within a word", {{9, 2}, {11, 6}}, {9, 2, 12, 7}},
        {"a narrow column at the right in a later row", {{3, 1}, {30, 7}, {4, 2}}, {3, 1, 31, 8}},
        {"a wide first row, a narrow later one", {{2, 2}, {33, 2}, {10, 6}}, {2, 2, 34, 7}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> a(width * height);
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] = static_cast<std::uint8_t>(i * 13);
        std::vector<std::uint8_t> b = a;
        // Flipping a bit makes the pixel differ whatever its value was. A pixel listed twice in a
        // case would be flipped back and count as unchanged.
        for (const auto& [x, y] : c.changed)
            b[static_cast<std::size_t>(y * width + x)] ^= 0x40;
        EXPECT_EQ(changedBox(a.data(), b.data(), width, height), c.expected) << c.what;
        EXPECT_EQ(changedBox(b.data(), a.data(), width, height), c.expected) << c.what;
        // Within a part of the pictures: the same box cut to it.
        const PixelRect part{5, 2, 34, 8};
        const PixelRect within = changedBox(a.data(), b.data(), width, part);
        // The expected box is built from the changed pixels inside the part, not by clipping the
        // full box. In the last case (2, 2) falls outside, so the result is {10, 2, 34, 7}, where
        // clipping {2, 2, 34, 7} would give a left edge of 5.
        PixelRect cut{};
        for (const auto& [x, y] : c.changed)
            if (x >= part.left && x < part.right && y >= part.top && y < part.bottom)
                cut = boundingUnion(cut, PixelRect{x, y, x + 1, y + 1});
        EXPECT_EQ(within, cut) << c.what;
    }
}

TEST(Presentation, WholeScaleIsTheLargestFactorThatFits)
{
    // The tighter axis decides: 1920 x 1080 holds the width six times but the height only 2.7
    // times, so the factor is 2. The result never drops below 1, even when the picture does not
    // fit.
    const struct {
        double width, height;
        int expected;
    } cases[] = {
        {320, 400, 1},
        {639, 800, 1},
        {640, 800, 2},
        {640, 799, 1},
        {480, 600, 1}, // 1.5 device pixels per pixel: crisp at 1, not blurred at 1.5
        {960, 1200, 3},
        {1920, 1080, 2},
        {3840, 2160, 5},
        {100, 100, 1}, // too small: 1, cut
        {320 * 1.25 * 2, 400 * 1.25 * 2, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholeScale(c.width, c.height, 320, 400), c.expected) << c.width << "x" << c.height;
}

TEST(Presentation, SharpFillDrawsAtTheNextWholeFactorAndScalesDownToFit)
{
    // The fit is the smaller of width / 320 and height / 400, and the pre-scale is that rounded
    // up. For 700 x 2000 it is 2.1875, so the picture is drawn at 3 and brought down to 700 x 875.
    // For 660 x 800 it is exactly 2, so no smoothing is needed.
    const struct {
        double width, height;
        SharpFill expected;
    } cases[] = {
        // A 1024 x 768 screen less a menu bar: twice the size, then down to
        // 739 rows (1.85 times), instead of 400 rows at 1x.
        {1024, 739, {2, 591, 739, true}},
        {1024, 768, {2, 614, 768, true}},
        // Wide and tall areas: the short axis decides.
        {1920, 1080, {3, 864, 1080, true}},
        {700, 2000, {3, 700, 875, true}},
        // A whole factor fits exactly: drawn at it, nothing smoothed.
        {640, 800, {2, 640, 800, false}},
        {320, 400, {1, 320, 400, false}},
        {660, 800, {2, 640, 800, false}},
        // Too small for the picture even once: cut at 1x, as in whole mode.
        {300, 380, {1, 320, 400, false}},
    };
    for (const auto& c : cases) {
        const SharpFill got = sharpFill(c.width, c.height, 320, 400);
        EXPECT_EQ(got.preScale, c.expected.preScale) << c.width << "x" << c.height;
        EXPECT_EQ(got.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(got.height, c.expected.height) << c.width << "x" << c.height;
        EXPECT_EQ(got.smoothed, c.expected.smoothed) << c.width << "x" << c.height;
        // The result stays inside the area, except that an area smaller than the picture still
        // gets the full 320 x 400; hence the lower bound in each maximum.
        EXPECT_LE(got.width, std::max(320.0, c.width));
        EXPECT_LE(got.height, std::max(400.0, c.height));
    }
}

} // namespace
} // namespace vk
