// SPDX-License-Identifier: GPL-3.0-or-later
// The packed images and palette bitmaps as the executable embeds them: the
// frame counts, sizes and order the game relies on, the pixel values each
// palette can show, and the colour tables of the three bitmaps.

#include "core/graphics/BitmapColourTable.h"
#include "core/graphics/ImageSet.h"
#include "core/graphics/Palette.h"

#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vk {
namespace {

using Size = std::pair<int, int>;

struct ContainerCase {
    int id;
    std::vector<Size> sizes;
    int highestPixel;        // 236 for the play and title sets, 48 between levels
    std::vector<int> opaque; // frames without a single transparent pixel
};

std::vector<Size> repeat(Size s, int n) { return std::vector<Size>(static_cast<std::size_t>(n), s); }

std::vector<Size> joined(std::vector<Size> a, const std::vector<Size>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<ContainerCase>& containers()
{
    static const std::vector<ContainerCase> cases = {
        {246, repeat({16, 18}, 10), 236, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {256, {{12, 24}, {12, 24}, {20, 24}, {20, 24}}, 236, {}},
        {257, repeat({32, 32}, 8), 236, {}},
        {258, repeat({32, 32}, 8), 236, {}},
        {259, repeat({32, 32}, 8), 236, {}},
        // The box and the cracked box cover their whole cell: a sliding box
        // collides with its full frame.
        {260, repeat({32, 32}, 4), 236, {1, 2}},
        {261, repeat({32, 32}, 4), 236, {}},
        {262, {{27, 30}}, 236, {}},
        {263, {{320, 400}, {62, 56}, {62, 56}, {180, 24}}, 236, {0}},
        {264, {{320, 400}, {154, 10}, {50, 66}}, 236, {0, 1}},
        {265, joined({{320, 400}, {148, 9}}, repeat({320, 180}, 6)), 48, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    return cases;
}

void PrintTo(const ContainerCase& c, std::ostream* os) { *os << "container " << c.id; }

class EmbeddedImages : public ::testing::TestWithParam<ContainerCase> {};

TEST_P(EmbeddedImages, HaveTheFramesTheGameExpects)
{
    const ContainerCase& c = GetParam();
    ImageSet set;
    ASSERT_TRUE(set.load(embeddedResourceSource(), c.id));
    ASSERT_EQ(set.frameCount(), static_cast<int>(c.sizes.size()));
    for (int k = 0; k < set.frameCount(); ++k) {
        const Frame& f = *set.frameAt(k);
        EXPECT_EQ(f.width, c.sizes[static_cast<std::size_t>(k)].first) << "frame " << k;
        EXPECT_EQ(f.height, c.sizes[static_cast<std::size_t>(k)].second) << "frame " << k;
    }
}

TEST_P(EmbeddedImages, UseOnlyIndicesTheirPaletteShowsOrTheTransparentOne)
{
    const ContainerCase& c = GetParam();
    ImageSet set;
    ASSERT_TRUE(set.load(embeddedResourceSource(), c.id));
    for (int k = 0; k < set.frameCount(); ++k) {
        const Frame& f = *set.frameAt(k);
        const std::uint8_t highest = *std::max_element(f.pixels, f.pixels + f.pixelCount);
        EXPECT_LE(int{highest}, c.highestPixel) << "frame " << k;
        const bool opaque = std::find(c.opaque.begin(), c.opaque.end(), k) != c.opaque.end();
        if (opaque) {
            EXPECT_FALSE(f.hasTransparent) << "frame " << k << " must be opaque";
        }
        // Every picture that is not opaque by rule still shows something.
        if (!(c.id == 260 && k == 0)) {
            EXPECT_TRUE(std::any_of(f.pixels, f.pixels + f.pixelCount, [](std::uint8_t p) { return p != 236; }))
                << "frame " << k << " is empty";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Containers, EmbeddedImages, ::testing::ValuesIn(containers()),
                         [](const ::testing::TestParamInfo<ContainerCase>& param) {
                             return "Container" + std::to_string(param.param.id);
                         });

class EmbeddedPictures : public ::testing::Test {};

TEST_F(EmbeddedPictures, TheEmptyBoardTileIsEntirelyTransparent)
{
    ImageSet tiles;
    ASSERT_TRUE(tiles.load(embeddedResourceSource(), 260));
    const Frame& empty = *tiles.frameAt(0);
    EXPECT_TRUE(std::all_of(empty.pixels, empty.pixels + empty.pixelCount, [](std::uint8_t p) { return p == 236; }));
    EXPECT_FLOAT_EQ(empty.boxLeft, 32.0f);
    EXPECT_FLOAT_EQ(empty.boxRight, -1.0f);
}

TEST_F(EmbeddedPictures, TheCherryFillsTheBoxItsPickUpAreaIsCutFrom)
{
    // The cherry's collision box is its visible part shrunk by 9 pixels, so
    // the picture must reach columns 0 to 25 and rows 1 to 29.
    ImageSet cherry;
    ASSERT_TRUE(cherry.load(embeddedResourceSource(), 262));
    const Frame& f = *cherry.frameAt(0);
    EXPECT_FLOAT_EQ(f.boxLeft, 0.0f);
    EXPECT_FLOAT_EQ(f.boxTop, 1.0f);
    EXPECT_FLOAT_EQ(f.boxRight, 25.0f);
    EXPECT_FLOAT_EQ(f.boxBottom, 29.0f);
}

TEST_F(EmbeddedPictures, WalkingPosesDifferFromTheStandingOnes)
{
    // Frames 4 to 7 are the second step of 0 to 3; identical ones would
    // leave the characters and ghosts gliding.
    for (int id : {257, 258, 259}) {
        ImageSet set;
        ASSERT_TRUE(set.load(embeddedResourceSource(), id));
        for (int d = 0; d < 4; ++d) {
            const Frame& a = *set.frameAt(d);
            const Frame& b = *set.frameAt(d + 4);
            EXPECT_FALSE(std::equal(a.pixels, a.pixels + a.pixelCount, b.pixels)) << id << " direction " << d;
        }
    }
}

// Which pixels of a score digit read as lit: brighter, through the play
// palette, than halfway between the frame's darkest and brightest colour.
std::vector<bool> litPixels(const Frame& f, const Palette& palette)
{
    std::vector<int> light(static_cast<std::size_t>(f.pixelCount));
    for (int i = 0; i < f.pixelCount; ++i) {
        const PaletteEntry& e = palette.entries()[f.pixels[i]];
        light[static_cast<std::size_t>(i)] = 299 * e.red + 587 * e.green + 114 * e.blue;
    }
    const auto [darkest, brightest] = std::minmax_element(light.begin(), light.end());
    const int middle = (*darkest + *brightest) / 2;
    std::vector<bool> lit;
    for (const int l : light)
        lit.push_back(l > middle);
    return lit;
}

// The dark areas that the lit strokes close in on every side (an 8 has two,
// a 0 one): the unlit pixels that no path of unlit neighbours joins to the
// frame's edge, counted by connected area.
int enclosedAreas(const std::vector<bool>& lit, int width, int height)
{
    std::vector<int> area(lit.size(), -1);
    std::vector<bool> touchesEdge;
    for (int start = 0; start < width * height; ++start) {
        if (lit[static_cast<std::size_t>(start)] || area[static_cast<std::size_t>(start)] >= 0)
            continue;
        const int id = static_cast<int>(touchesEdge.size());
        touchesEdge.push_back(false);
        std::vector<int> todo{start};
        area[static_cast<std::size_t>(start)] = id;
        while (!todo.empty()) {
            const int p = todo.back();
            todo.pop_back();
            const int x = p % width;
            const int y = p / width;
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
                touchesEdge[static_cast<std::size_t>(id)] = true;
            const std::pair<int, int> next[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& [nx, ny] : next) {
                if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                    continue;
                const auto q = static_cast<std::size_t>(ny * width + nx);
                if (!lit[q] && area[q] < 0) {
                    area[q] = id;
                    todo.push_back(static_cast<int>(q));
                }
            }
        }
    }
    return static_cast<int>(std::count(touchesEdge.begin(), touchesEdge.end(), false));
}

class ScoreDigits : public EmbeddedPictures {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(digits.load(embeddedResourceSource(), 246));
        ASSERT_TRUE(play.loadFromBitmap(embeddedResourceSource(), 139));
    }
    std::vector<bool> lit(int digit) { return litPixels(*digits.frameAt(digit), play); }
    ImageSet digits;
    Palette play;
};

TEST_F(ScoreDigits, ConfusablePairsDifferInATenthOfTheirLitPixels)
{
    const std::pair<int, int> confusable[] = {{0, 8}, {1, 7}, {3, 8}, {5, 6}, {6, 8}, {8, 9}, {0, 6}, {0, 9}};
    for (const auto& [a, b] : confusable) {
        const std::vector<bool> la = lit(a);
        const std::vector<bool> lb = lit(b);
        int differing = 0;
        int litInEither = 0;
        for (std::size_t i = 0; i < la.size(); ++i) {
            differing += la[i] != lb[i];
            litInEither += la[i] || lb[i];
        }
        EXPECT_GE(differing * 10, litInEither)
            << a << " and " << b << " differ in " << differing << " of " << litInEither << " lit pixels";
    }
}

TEST_F(ScoreDigits, HaveTheCountersOfTheirShape)
{
    // At 1x a 0 with two dots inside read as 8 (a score of 230 as "238"):
    // the dots split its one counter into the 8's two.
    const std::pair<int, int> counters[] = {{0, 1}, {1, 0}, {3, 0}, {5, 0}, {6, 1}, {7, 0}, {8, 2}, {9, 1}};
    for (const auto& [digit, expected] : counters) {
        const Frame& f = *digits.frameAt(digit);
        EXPECT_EQ(enclosedAreas(lit(digit), f.width, f.height), expected) << "digit " << digit;
    }
}

struct BitmapCase {
    int id;
    int width;
    int height;
    int distinct; // entries 0 .. distinct-1 all differ; the last is black
    BitmapColour entry236;
};

void PrintTo(const BitmapCase& c, std::ostream* os) { *os << "bitmap " << c.id; }

class EmbeddedBitmaps : public ::testing::TestWithParam<BitmapCase> {};

TEST_P(EmbeddedBitmaps, CarryTheColourTableTheirScreenNeeds)
{
    const BitmapCase& c = GetParam();
    const auto bytes = embeddedResourceSource().find(ResourceKind::Bitmap, c.id);
    ASSERT_TRUE(bytes.has_value());
    std::string error;
    const BitmapColourTable table = readBitmapColourTable(*bytes, error);
    ASSERT_EQ(table.colours.size(), 256u) << error;
    EXPECT_EQ(table.width, c.width);
    EXPECT_EQ(table.height, c.height);
    // 8 bits per pixel and no compression, read from the info header.
    const auto u16 = [&](std::size_t at) { return (*bytes)[at] | ((*bytes)[at + 1] << 8); };
    EXPECT_EQ(u16(28), 8);
    EXPECT_EQ(u16(30) | (u16(32) << 16), 0);

    auto rgb = [&](int i) {
        const BitmapColour& e = table.colours[static_cast<std::size_t>(i)];
        return std::make_tuple(int{e.red}, int{e.green}, int{e.blue});
    };
    EXPECT_EQ(rgb(0), std::make_tuple(255, 255, 255));
    EXPECT_EQ(rgb(c.distinct - 1), std::make_tuple(0, 0, 0));
    std::set<std::tuple<int, int, int>> seen;
    for (int i = 0; i < c.distinct; ++i)
        seen.insert(rgb(i));
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.distinct));
    for (int i = c.distinct; i < 236; ++i)
        EXPECT_EQ(rgb(i), std::make_tuple(0, 0, 0)) << "entry " << i;
    EXPECT_EQ(rgb(236), std::make_tuple(int{c.entry236.red}, int{c.entry236.green}, int{c.entry236.blue}));
}

TEST_P(EmbeddedBitmaps, LoadIntoAPaletteThroughTheResourceSeam)
{
    const BitmapCase& c = GetParam();
    Palette palette;
    palette.fillGradient(0, 256, 1, 2, 3, 1, 2, 3);
    EXPECT_TRUE(palette.loadFromBitmap(embeddedResourceSource(), c.id));
    const PaletteEntry& first = palette.entries()[0];
    const PaletteEntry& last = palette.entries()[static_cast<std::size_t>(c.distinct - 1)];
    EXPECT_EQ(std::make_tuple(first.red, first.green, first.blue), std::make_tuple(255, 255, 255));
    EXPECT_EQ(std::make_tuple(last.red, last.green, last.blue), std::make_tuple(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, EmbeddedBitmaps,
                         ::testing::Values(BitmapCase{139, 16, 18, 236, {255, 0, 255}},
                                           BitmapCase{140, 154, 10, 236, {255, 0, 255}},
                                           BitmapCase{141, 148, 9, 49, {0, 0, 0}}),
                         [](const ::testing::TestParamInfo<BitmapCase>& param) {
                             return "Bitmap" + std::to_string(param.param.id);
                         });

} // namespace
} // namespace vk
