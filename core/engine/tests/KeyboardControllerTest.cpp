// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/KeyboardController.h"

#include "core/engine/testing/ScriptedKeys.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

// Runs a KeyboardController on scripted key states and checks the fields that each poll leaves
// behind. pollWith changes the keys first and then polls exactly once, so one call stands for one
// reading of the keyboard. ScriptedKeys keeps its state between calls: a key stays held until a
// later call releases it, and pollWith({}) is a poll at which nothing changed. Directions read as
// 0 right, 1 down, 2 left and 3 up, with -1 for none.
class KeyboardControllerTest : public ::testing::Test {
protected:
    void SetUp() override { controller.setKeySource(&keys); }

    void pollWith(std::initializer_list<Key> pressed, std::initializer_list<Key> released = {})
    {
        for (Key key : pressed) {
            keys.press(key);
        }
        for (Key key : released) {
            keys.release(key);
        }
        controller.poll();
    }

    // Declared before the controller, which holds a pointer to it: members are destroyed in
    // reverse order, so the keys outlive their reader.
    ScriptedKeys keys;
    KeyboardController controller;
};

TEST_F(KeyboardControllerTest, StartsWithNothingHeld)
{
    EXPECT_EQ(controller.primaryDirection, -1);
    EXPECT_EQ(controller.fireHeld, 0);
    EXPECT_EQ(controller.horizontalPressed, 0);
    controller.poll();
    EXPECT_EQ(controller.nextDirection(), -1);
}

TEST_F(KeyboardControllerTest, TheMostRecentlyPressedHeldArrowLeads)
{
    pollWith({Key::Right});
    EXPECT_EQ(controller.primaryDirection, 0);
    pollWith({Key::Down});
    EXPECT_EQ(controller.primaryDirection, 1);
    pollWith({}, {Key::Down});
    EXPECT_EQ(controller.primaryDirection, 0); // Right is still held

    // Down goes down a second time while Right is still held, so by age the order becomes Right,
    // Down, Left. That is why Down, not Right, takes over when Left is released.
    pollWith({Key::Down});
    pollWith({Key::Left});
    EXPECT_EQ(controller.primaryDirection, 2);
    pollWith({}, {Key::Left});
    EXPECT_EQ(controller.primaryDirection, 1); // Down was pressed after Right
    pollWith({}, {Key::Down, Key::Right});
    EXPECT_EQ(controller.primaryDirection, -1);
    EXPECT_EQ(controller.history, (std::array<std::int32_t, 4>{}));
}

TEST_F(KeyboardControllerTest, ArrowsPressedAtOnePollArePushedRightDownLeftUp)
{
    // Both keys are set before the single poll, so their order in the braces does not count. Left
    // is pushed after Right and therefore leads.
    pollWith({Key::Right, Key::Left});
    EXPECT_EQ(controller.horizontalPressed, -1);
    EXPECT_EQ(controller.primaryDirection, 2);

    pollWith({Key::Up, Key::Down});
    EXPECT_EQ(controller.primaryDirection, 3);
    EXPECT_EQ(controller.horizontalPressed, 0); // Right and Left are only held now
    // The history runs from newest to oldest: Up and Down from this poll stand ahead of Left and
    // Right from the one before.
    EXPECT_EQ(controller.history,
              (std::array<std::int32_t, 4>{KeyboardController::codeUp, KeyboardController::codeDown,
                                           KeyboardController::codeLeft, KeyboardController::codeRight}));
}

TEST_F(KeyboardControllerTest, HorizontalPressedOnlyAtThePollTheArrowWentDown)
{
    pollWith({Key::Right});
    EXPECT_EQ(controller.horizontalPressed, 1);
    pollWith({});
    EXPECT_EQ(controller.horizontalPressed, 0);
    pollWith({Key::Left});
    EXPECT_EQ(controller.horizontalPressed, -1);
}

TEST_F(KeyboardControllerTest, FireAndStartTriggerOncePerPress)
{
    pollWith({Key::Space});
    EXPECT_EQ(controller.firePressed, 1);
    EXPECT_EQ(controller.fireHeld, 1);
    // Space stays down through these polls, so the pressed flag must fall back to 0 while the held
    // flag stays 1.
    for (int k = 0; k < 5; ++k) {
        pollWith({});
        EXPECT_EQ(controller.firePressed, 0);
        EXPECT_EQ(controller.fireHeld, 1);
    }
    pollWith({Key::Return}, {Key::Space});
    EXPECT_EQ(controller.fireHeld, 0);
    EXPECT_EQ(controller.startPressed, 1);
    pollWith({});
    EXPECT_EQ(controller.startPressed, 0);
    EXPECT_EQ(controller.startHeld, 1);
}

TEST_F(KeyboardControllerTest, NextDirectionAnswersOncePerPollOrRestart)
{
    pollWith({Key::Up});
    EXPECT_EQ(controller.nextDirection(), 3);
    EXPECT_EQ(controller.nextDirection(), -1);
    // The second call, which got -1, is not counted.
    EXPECT_EQ(controller.queryCount, 1);
    controller.restartDirections();
    EXPECT_EQ(controller.nextDirection(), 3);
    // Up is only still held here, yet a new poll is enough to make the direction available again.
    pollWith({});
    EXPECT_EQ(controller.nextDirection(), 3);
}

TEST_F(KeyboardControllerTest, ResetForgetsArrowsButNotHeldFireOrStart)
{
    pollWith({Key::Right, Key::Space, Key::Return});
    controller.reset();
    // No poll has run since reset(), so these are the values that reset() itself leaves.
    EXPECT_EQ(controller.primaryDirection, -1);
    EXPECT_EQ(controller.firePressed, 0);
    EXPECT_EQ(controller.fireHeld, 1);
    EXPECT_EQ(controller.startHeld, 1);

    pollWith({});
    // The held arrow counts as newly pressed; the held space and Return do not.
    EXPECT_EQ(controller.horizontalPressed, 1);
    EXPECT_EQ(controller.primaryDirection, 0);
    EXPECT_EQ(controller.firePressed, 0);
    EXPECT_EQ(controller.startPressed, 0);
}

TEST_F(KeyboardControllerTest, WithoutAKeySourceEveryKeyIsUp)
{
    pollWith({Key::Right, Key::Space});
    // The scripted keys are still down, so the zeros below can only come from the source being
    // gone.
    controller.setKeySource(nullptr);
    controller.poll();
    EXPECT_EQ(controller.primaryDirection, -1);
    EXPECT_EQ(controller.fireHeld, 0);
}

} // namespace
} // namespace vk
