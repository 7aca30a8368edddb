// A real SDL controller: SDL's virtual joystick, plugged in and pulled out.

#include "input/Gamepads.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace vk {
namespace {

// Attaches a virtual SDL controller, changes its buttons and axis by hand and checks what Gamepads
// reports. Each change is followed by poll() before the expectations, and the checks build on one
// another: button A and the axis stay set until the controller is detached.
TEST(Gamepads, AVirtualControllerWalksFiresAndGoesAway)
{
    Gamepads pads;
    if (!pads.available())
        GTEST_SKIP() << "no SDL controller support: " << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    pads.poll();
    ASSERT_EQ(pads.count(), 1u);
    // Looks the joystick up by instance ID, which finds only a joystick that is already open, so a
    // null would mean poll() had not opened it.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr);

    EXPECT_FALSE(pads.isDown(Key::Space));
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    // Near the left end of the axis, which runs from -32768 to 32767.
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

} // namespace
} // namespace vk
