// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/WindowPlace.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

// Checks how windowPosition turns a stored place, relative to a named screen, into a position on
// the whole desktop. When the place cannot be used the window is centred, on the named screen if
// that is still there and otherwise on the first one listed.
TEST(WindowPlace, TheStoredPlaceOnAScreenThatIsStillThere)
{
    const std::vector<ScreenArea> screens{{"left", {0, 0, 1920, 1050}}, {"right", {1920, 0, 1280, 1024}}};
    // On "right", 1000 + 340 passes the width of 1280, so the window is centred there: x is 1920 +
    // 470 = 2390 and y is 282.
    const struct {
        const char* what;
        std::optional<StoredPlace> stored;
        std::pair<int, int> expected;
    } cases[] = {
        {"first start: centred on the primary", std::nullopt, {(1920 - 340) / 2, (1050 - 460) / 2}},
        {"on the primary", StoredPlace{"left", 100, 50}, {100, 50}},
        {"on the second screen, relative to it", StoredPlace{"right", 10, 20}, {1930, 20}},
        {"that screen is gone", StoredPlace{"projector", 10, 20}, {(1920 - 340) / 2, (1050 - 460) / 2}},
        {"no longer fits there: centred on that screen",
         StoredPlace{"right", 1000, 20},
         {1920 + (1280 - 340) / 2, (1024 - 460) / 2}},
        {"off the top", StoredPlace{"left", 10, -5}, {(1920 - 340) / 2, (1050 - 460) / 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windowPosition(screens, c.stored, 340, 460), c.expected) << c.what;
}

TEST(WindowPlace, AWindowLargerThanTheScreenStartsAtItsCorner)
{
    const std::vector<ScreenArea> screens{{"small", {0, 30, 800, 570}}};
    // Centring would give x = (800 - 1280) / 2 = -240, off the screen, so the corner is used. With
    // no screens at all the answer is 0, 0.
    EXPECT_EQ(windowPosition(screens, std::nullopt, 1280, 1619), (std::pair<int, int>{0, 30}));
    EXPECT_EQ(windowPosition({}, StoredPlace{"x", 5, 5}, 100, 100), (std::pair<int, int>{0, 0}));
}

} // namespace
} // namespace vk
