// SPDX-License-Identifier: GPL-3.0-or-later
// What both ways of showing the picture go by: where a new picture differs
// from the one shown, looked for only where the Screen says it may have.
#include "platform/qt/ShownPixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace vk {
namespace {

constexpr int width = 40;
constexpr int height = 30;

TEST(ShownPixels, FindsOnlyWhatDiffersInsideTheAreasThatMayHaveChanged)
{
    std::vector<std::uint8_t> picture(width * height, 0);
    ShownPixels shown;
    const PixelRect all{0, 0, width, height};
    ChangedRegion first = shown.differences(picture.data(), width, height, {&all, 1});
    EXPECT_TRUE(first.isWhole()); // nothing is shown yet
    shown.take(picture.data(), width, height, first);

    picture[5 * width + 7] = 3;   // inside the area said to have changed
    picture[20 * width + 30] = 4; // outside it: the Screen vouches it did not
    const PixelRect said{0, 0, 10, 10};
    ChangedRegion found = shown.differences(picture.data(), width, height, {&said, 1});
    EXPECT_EQ(found.boundingBox(), (PixelRect{7, 5, 8, 6}));
    shown.take(picture.data(), width, height, found);
    EXPECT_TRUE(shown.differences(picture.data(), width, height, {&said, 1}).isEmpty());

    // The pixel it was told nothing about is found once it is looked for.
    EXPECT_EQ(shown.differences(picture.data(), width, height, {&all, 1}).boundingBox(), (PixelRect{30, 20, 31, 21}));
}

TEST(ShownPixels, ForgettingOrAnotherSizeMakesThePictureWhole)
{
    std::vector<std::uint8_t> picture(width * height, 1);
    ShownPixels shown;
    const PixelRect none{};
    shown.take(picture.data(), width, height, shown.differences(picture.data(), width, height, {&none, 1}));
    EXPECT_TRUE(shown.differences(picture.data(), width, height, {&none, 1}).isEmpty());
    shown.forget();
    EXPECT_TRUE(shown.differences(picture.data(), width, height, {&none, 1}).isWhole());
    shown.take(picture.data(), width, height, shown.differences(picture.data(), width, height, {&none, 1}));
    EXPECT_TRUE(shown.differences(picture.data(), width, height - 1, {&none, 1}).isWhole());
}

} // namespace
} // namespace vk
