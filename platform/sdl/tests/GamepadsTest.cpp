// SPDX-License-Identifier: GPL-3.0-or-later
// A real SDL controller: SDL's virtual joystick, plugged in and pulled out.

#include "platform/sdl/Gamepads.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace vk {
namespace {

int attachVirtualPad()
{
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "virtual pad";
    return SDL_JoystickAttachVirtualEx(&desc);
}

TEST(Gamepads, AVirtualControllerWalksFiresAndGoesAway)
{
    Gamepads pads;
    if (!pads.available())
        GTEST_SKIP() << "no SDL controller support: " << SDL_GetError();
    const int index = attachVirtualPad();
    ASSERT_GE(index, 0) << SDL_GetError();
    pads.poll();
    ASSERT_EQ(pads.count(), 1u);
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr);

    EXPECT_FALSE(pads.isDown(Key::Space));
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    pads.poll();
    EXPECT_TRUE(pads.isDown(Key::Space));
    EXPECT_TRUE(pads.isDown(Key::Left));
    EXPECT_TRUE(pads.anyPressed());
    pads.poll();
    EXPECT_FALSE(pads.anyPressed()); // still held, not pressed anew

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_BACK, 1);
    pads.poll();
    EXPECT_TRUE(pads.backDown());
    EXPECT_FALSE(pads.isDown(Key::F1)); // the loop's, not the game's

    SDL_JoystickDetachVirtual(index);
    pads.poll();
    EXPECT_EQ(pads.count(), 0u);
    EXPECT_FALSE(pads.isDown(Key::Space));
}

// With nothing plugged in, a pass does not look for controllers; once one
// is open, every pass reads it, and when it goes the looking slows again.
TEST(Gamepads, LooksForControllersRarelyWhileNoneIsOpen)
{
    std::uint64_t now = 0;
    Gamepads pads([&now] { return now; });
    if (!pads.available())
        GTEST_SKIP() << "no SDL controller support: " << SDL_GetError();
    constexpr std::uint64_t period = Gamepads::attachCheckPeriod;
    pads.poll();
    const int first = attachVirtualPad();
    ASSERT_GE(first, 0) << SDL_GetError();
    now = period - 1;
    pads.poll();
    EXPECT_EQ(pads.count(), 0u) << "looked again before the period was over";
    now = period;
    pads.poll();
    ASSERT_EQ(pads.count(), 1u);

    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(first));
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    pads.poll(); // no time has passed: an open controller is read every pass
    EXPECT_TRUE(pads.isDown(Key::Space));
    EXPECT_TRUE(pads.anyPressed());

    SDL_JoystickDetachVirtual(first);
    pads.poll();
    EXPECT_EQ(pads.count(), 0u);
    EXPECT_FALSE(pads.isDown(Key::Space));

    const int second = attachVirtualPad();
    ASSERT_GE(second, 0) << SDL_GetError();
    now += period - 1;
    pads.poll();
    EXPECT_EQ(pads.count(), 0u);
    now += 1;
    pads.poll();
    EXPECT_EQ(pads.count(), 1u);
    SDL_JoystickDetachVirtual(second);
    pads.poll();
    EXPECT_EQ(pads.count(), 0u);
}

} // namespace
} // namespace vk
