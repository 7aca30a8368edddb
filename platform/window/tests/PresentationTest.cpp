#include "window/Presentation.h"

#include <gtest/gtest.h>

#include <vector>

namespace vk {
namespace {

TEST(Presentation, ColourTableTakesTheShownEntriesAndBlacksOutTheRest)
{
    Palette palette;
    palette.fillGradient(0, 1, 0x12, 0x34, 0x56, 0x12, 0x34, 0x56);
    palette.fillGradient(235, 1, 0xFE, 0x01, 0x80, 0xFE, 0x01, 0x80);
    const ColourTable table = colourTable(palette);
    // The three colour bytes differ, so swapped channels would show: 0x12, 0x34, 0x56 become
    // 0xFF123456, with red highest below the opaque top byte.
    EXPECT_EQ(table[0], 0xFF123456u);
    EXPECT_EQ(table[235], 0xFFFE0180u);
    // Entry 236 is the transparent index; nothing shows it.
    for (std::size_t i = 236; i < 256; ++i)
        EXPECT_EQ(table[i], 0xFF000000u) << i;
}

TEST(Presentation, ExpandsEachPixelIntoASquare)
{
    ColourTable colours{};
    // The index itself is the colour, so a pixel fetched from the wrong place cannot match by
    // chance.
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
    const std::uint8_t src[] = {1, 2, 3, //
                                4, 5, 6};
    for (int scale : {1, 2, 3}) {
        // The stride counts pixels, not bytes: at scale 2 it is 3 * 2 + 2 = 8, six for the picture
        // and two of padding.
        const std::size_t stride = 3 * static_cast<std::size_t>(scale) + 2; // padded rows
        std::vector<std::uint32_t> dst(stride * 2 * static_cast<std::size_t>(scale), 0xDEADBEEFu);
        expandPicture(src, 3, 2, colours, dst.data(), stride, scale);
        for (std::size_t y = 0; y < 2u * scale; ++y) {
            // Dividing by the scale leads from an output pixel back to its source: at scale 3,
            // output (7, 4) comes from column 2 of row 1, which holds 6.
            for (std::size_t x = 0; x < 3u * scale; ++x)
                EXPECT_EQ(dst[y * stride + x], colours[src[(y / scale) * 3 + x / scale]])
                    << "scale " << scale << " at " << x << "," << y;
            // The padding of each row is left alone.
            EXPECT_EQ(dst[y * stride + 3u * scale], 0xDEADBEEFu);
        }
    }
}

TEST(Presentation, WholeScaleIsTheLargestFactorThatFits)
{
    // The smaller of width / 320 and height / 400 decides, rounded down but at least 1: 3840 x
    // 2160 gives 12 and 5.4, hence 5.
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
    // The smaller ratio is rounded up for preScale, while the final size keeps the shape of 320 to
    // 400. For 1024 x 739 the ratios are 3.2 and 1.85, so preScale is 2, and 739 rows go with 739
    // * 0.8 = 591.2 columns, given as 591. In 660 x 800 the height allows exactly 2, so nothing is
    // smoothed although 20 columns stay free.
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
        // The result stays inside the area except where the picture does not fit even once: for
        // 300 x 380 the limits become 320 and 400.
        EXPECT_LE(got.width, std::max(320.0, c.width));
        EXPECT_LE(got.height, std::max(400.0, c.height));
    }
}

} // namespace
} // namespace vk
