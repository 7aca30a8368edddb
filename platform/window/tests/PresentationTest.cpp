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
    EXPECT_EQ(table[0], 0xFF123456u);
    EXPECT_EQ(table[235], 0xFFFE0180u);
    // Entry 236 is the transparent index; nothing shows it.
    for (std::size_t i = 236; i < 256; ++i)
        EXPECT_EQ(table[i], 0xFF000000u) << i;
}

TEST(Presentation, ExpandsEachPixelIntoASquare)
{
    ColourTable colours{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
    const std::uint8_t src[] = {1, 2, 3, //
                                4, 5, 6};
    for (int scale : {1, 2, 3}) {
        const std::size_t stride = 3 * static_cast<std::size_t>(scale) + 2; // padded rows
        std::vector<std::uint32_t> dst(stride * 2 * static_cast<std::size_t>(scale), 0xDEADBEEFu);
        expandPicture(src, 3, 2, colours, dst.data(), stride, scale);
        for (std::size_t y = 0; y < 2u * scale; ++y) {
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
    const struct {
        double width, height;
        int expected;
    } cases[] = {
        {320, 400, 1},   {639, 800, 1},   {640, 800, 2},    {640, 799, 1},
        {480, 600, 1},   // 1.5 device pixels per pixel: crisp at 1, not blurred at 1.5
        {960, 1200, 3},  {1920, 1080, 2}, {3840, 2160, 5},  {100, 100, 1}, // too small: 1, cut
        {320 * 1.25 * 2, 400 * 1.25 * 2, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholeScale(c.width, c.height, 320, 400), c.expected) << c.width << "x" << c.height;
}

} // namespace
} // namespace vk
