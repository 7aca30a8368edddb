// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder's two look-ups: which rectangles a blit may reach (never
// one left out), and which drawers took part in a picture (never one
// denied that did).

#include "core/redraw/OwnerSet.h"
#include "core/redraw/RectGrid.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace vk {
namespace {

TEST(RectGrid, NamesEveryRectangleABlitOverlapsAndFewOthers)
{
    std::mt19937 random(3);
    const auto pick = [&random](int n) { return static_cast<std::int32_t>(random() % static_cast<unsigned>(n)); };
    // Odd sizes: a last column and row of cells cut short.
    for (const PixelRect bounds : {PixelRect{0, 0, 320, 400}, PixelRect{0, 0, 33, 17}, PixelRect{0, 0, 1, 1}}) {
        RectGrid grid;
        for (int round = 0; round < 50; ++round) {
            std::vector<PixelRect> rects;
            const int count = 1 + pick(RectGrid::maxRects);
            for (int k = 0; k < count; ++k) {
                const std::int32_t left = pick(bounds.right);
                const std::int32_t top = pick(bounds.bottom);
                rects.push_back({left, top, left + 1 + pick(bounds.right - left), top + 1 + pick(bounds.bottom - top)});
            }
            grid.build(bounds, rects);
            for (int b = 0; b < 40; ++b) {
                // Blits reach past the edges too, as figures leaving the screen do.
                const std::int32_t left = pick(bounds.right + 40) - 20;
                const std::int32_t top = pick(bounds.bottom + 40) - 20;
                const PixelRect blit{left, top, left + 1 + pick(60), top + 1 + pick(60)};
                const std::uint64_t named = grid.candidates(intersection(blit, bounds));
                for (std::size_t k = 0; k < rects.size(); ++k) {
                    if (intersects(blit, rects[k])) {
                        ASSERT_NE(named & (std::uint64_t{1} << k), 0u) << "rectangle " << k << " left out";
                    }
                }
            }
        }
    }
    // Far apart: a blit in one corner names only the rectangle there.
    RectGrid grid;
    const std::array<PixelRect, 2> corners{PixelRect{0, 0, 20, 20}, PixelRect{280, 360, 320, 400}};
    grid.build({0, 0, 320, 400}, corners);
    EXPECT_EQ(grid.candidates({300, 380, 310, 390}), 2u);
    EXPECT_EQ(grid.candidates({100, 100, 140, 140}), 0u);
    EXPECT_EQ(grid.candidates({}), 0u);
}

TEST(OwnerSet, HoldsWhatWasPutInUntilClearedAndSaysPerhapsWhenFull)
{
    std::vector<int> objects(600);
    OwnerSet set;
    set.clear();
    for (int k = 0; k < 100; k += 2)
        set.insert(&objects[static_cast<std::size_t>(k)]);
    for (int k = 0; k < 100; ++k)
        EXPECT_EQ(set.mayHold(&objects[static_cast<std::size_t>(k)]), k % 2 == 0) << k;

    set.clear();
    EXPECT_FALSE(set.mayHold(&objects[0]));
    // Past its room every drawer may have taken part, none is denied.
    for (int& object : objects)
        set.insert(&object);
    for (int& object : objects)
        EXPECT_TRUE(set.mayHold(&object));
    int other = 0;
    EXPECT_TRUE(set.mayHold(&other));
    set.clear();
    EXPECT_FALSE(set.mayHold(&other));
}

} // namespace
} // namespace vk
