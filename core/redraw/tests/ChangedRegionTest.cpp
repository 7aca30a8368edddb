// SPDX-License-Identifier: GPL-3.0-or-later
// ChangedRegion: few rectangles that hold everything added, within the picture.

#include "core/redraw/ChangedRegion.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vk {
namespace {

// The tests add rectangles to a region over one 320 by 400 picture, then check how many it
// reports, where they lie and when it turns whole. Expected values follow from the picture's
// 128000 pixels and the cap on the list.
constexpr PixelRect picture{0, 0, 320, 400};

// Tests right and bottom as exclusive edges, and reads through rects(), so a whole region counts
// every picture pixel as inside.
bool inside(const ChangedRegion& region, std::int32_t x, std::int32_t y)
{
    for (const PixelRect& r : region.rects())
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

TEST(ChangedRegion, AFigureMovedByAFewPixelsIsOneRectangle)
{
    ChangedRegion region(picture);
    region.add({100, 100, 132, 132});
    // The union is 35 x 34 = 1190 pixels, against 2048 for the two drawn apart.
    region.add({103, 98, 135, 130});
    ASSERT_EQ(region.rects().size(), 1u);
    EXPECT_EQ(region.rects()[0], (PixelRect{100, 98, 135, 132}));
    EXPECT_FALSE(region.isWhole());
}

TEST(ChangedRegion, FiguresFarApartStaySeparate)
{
    ChangedRegion region(picture);
    region.add({0, 0, 32, 32});
    region.add({200, 300, 232, 332});
    // It joins the first into {0, 0, 32, 64}, which leaves two rectangles of the three added.
    region.add({0, 32, 32, 64}); // shares an edge with the first: no pixel drawn twice
    EXPECT_EQ(region.rects().size(), 2u);
    EXPECT_EQ(region.boundingBox(), (PixelRect{0, 0, 232, 332}));
}

TEST(ChangedRegion, IsCutToThePictureAndIgnoresWhatLiesOutside)
{
    ChangedRegion region(picture);
    region.add({-10, -10, 20, 20});
    region.add({400, 0, 432, 32});
    region.add({50, 50, 50, 80}); // no width
    ASSERT_EQ(region.rects().size(), 1u);
    EXPECT_EQ(region.rects()[0], (PixelRect{0, 0, 20, 20}));
    region.clear();
    EXPECT_TRUE(region.isEmpty());
    EXPECT_TRUE(region.rects().empty());
}

TEST(ChangedRegion, ManyScatteredRectanglesAreCappedAndAllStayCovered)
{
    // A fixed seed repeats the same positions on every run.
    std::mt19937 random(5);
    ChangedRegion region(picture);
    std::vector<PixelRect> added;
    for (int k = 0; k < 60; ++k) {
        // The largest right and bottom edges are 305 and 385, so nothing is cut and each added
        // pixel must be found again below.
        const auto x = static_cast<std::int32_t>(random() % 300);
        const auto y = static_cast<std::int32_t>(random() % 380);
        added.push_back({x, y, x + 6, y + 6});
        region.add(added.back());
        ASSERT_LE(region.rects().size(), ChangedRegion::maxRects);
    }
    for (const PixelRect& r : added)
        for (std::int32_t y = r.top; y < r.bottom; ++y)
            for (std::int32_t x = r.left; x < r.right; ++x)
                ASSERT_TRUE(inside(region, x, y)) << x << ", " << y;
}

TEST(ChangedRegion, MoreThanHalfThePictureIsTheWholePicture)
{
    ChangedRegion region(picture);
    // 320 x 190 is 60800 pixels; doubled, 121600 is still under 128000.
    region.add({0, 0, 320, 190});
    EXPECT_FALSE(region.isWhole());
    // 6400 more make 67200, and 134400 passes the limit.
    region.add({0, 250, 320, 270});
    EXPECT_TRUE(region.isWhole());
    ASSERT_EQ(region.rects().size(), 1u);
    EXPECT_EQ(region.rects()[0], picture);
    region.add({0, 0, 1, 1}); // stays whole
    EXPECT_TRUE(region.isWhole());
}

TEST(ChangedRegion, TakesInAnotherRegionWholeOrInParts)
{
    ChangedRegion parts(picture);
    parts.add({10, 10, 20, 20});
    parts.add({200, 200, 210, 210});
    ChangedRegion sum(picture);
    sum.add(parts);
    EXPECT_EQ(sum.rects().size(), 2u);
    ChangedRegion whole(picture);
    whole.addWhole();
    // The whole flag carries over, though no rectangle was ever added to that region.
    sum.add(whole);
    EXPECT_TRUE(sum.isWhole());
}

} // namespace
} // namespace vk
