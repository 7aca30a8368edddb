// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/PadMapping.h"

namespace vk {

bool padKeyDown(const PadState& pad, Key key)
{
    switch (key) {
    case Key::Right: return pad.dpadRight || pad.stickX > stickDeadZone;
    case Key::Down: return pad.dpadDown || pad.stickY > stickDeadZone;
    case Key::Left: return pad.dpadLeft || pad.stickX < -stickDeadZone;
    case Key::Up: return pad.dpadUp || pad.stickY < -stickDeadZone;
    case Key::Space: return pad.a;
    case Key::Return: return pad.start;
    case Key::F1: return pad.back;
    }
    return false;
}

} // namespace vk
