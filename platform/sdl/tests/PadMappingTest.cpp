// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/PadMapping.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

// Checks the mapping from a pad's state to the game's keys with tables: each row gives a state, a
// key and whether that key counts as held. The first test uses the default buttons, the second a
// chosen pair, and it also takes each button's name there and back. The states are filled in by
// hand, so no controller takes part.
TEST(PadMapping, DpadStickAndButtonsAreTheGamesKeys)
{
    // Positive stickY is down. -32768 is the lowest 16-bit value and has no positive counterpart
    // in 16 bits.
    const struct {
        PadState pad;
        Key key;
        bool down;
    } cases[] = {
        {PadState{.dpadRight = true}, Key::Right, true},
        {PadState{.dpadLeft = true}, Key::Right, false},
        {PadState{.stickX = 20000}, Key::Right, true},
        {PadState{.stickX = -20000}, Key::Left, true},
        {PadState{.stickY = 20000}, Key::Down, true},
        {PadState{.stickY = -32768}, Key::Up, true},
        // A resting stick is not a direction.
        {PadState{.stickX = 9000, .stickY = -9000}, Key::Right, false},
        {PadState{.stickX = 9000, .stickY = -9000}, Key::Up, false},
        {PadState{.a = true}, Key::Space, true},
        {PadState{.start = true}, Key::Return, true},
        {PadState{.start = true}, Key::Space, false},
        {PadState{.back = true}, Key::F1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(padKeyDown(c.pad, c.key), c.down) << static_cast<int>(c.key);
}

TEST(PadMapping, FireAndStartFollowTheChosenButtons)
{
    // The first button stands for fire (Space), the second for start (Return); the defaults A and
    // Start must then stop working.
    const PadButtons chosen{PadButton::RightShoulder, PadButton::Y};
    const struct {
        PadState pad;
        Key key;
        bool down;
    } cases[] = {
        {PadState{.rightShoulder = true}, Key::Space, true},
        {PadState{.a = true}, Key::Space, false},
        {PadState{.y = true}, Key::Return, true},
        {PadState{.start = true}, Key::Return, false},
        // The walk and Back stay where they are.
        {PadState{.dpadLeft = true}, Key::Left, true},
        {PadState{.back = true}, Key::F1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(padKeyDown(c.pad, c.key, chosen), c.down) << static_cast<int>(c.key);
    for (PadButton button : padButtons)
        EXPECT_EQ(padButtonOfName(padButtonName(button)), button);
    // Back cannot be chosen, and a capital A names no button.
    EXPECT_FALSE(padButtonOfName("back"));
    EXPECT_FALSE(padButtonOfName("A"));
}

} // namespace
} // namespace vk
