// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/PadMapping.h"

namespace vk {

namespace {

// Turns a pad's state into the game's keys: padKeyDown reads directions from d-pad or stick and
// sends Space and Return through the chosen buttons to padButtonDown, while one table translates
// button names both ways.
struct ButtonName {
    PadButton button;
    const char* name;
};

constexpr ButtonName buttonNames[] = {
    {PadButton::A, "a"},
    {PadButton::B, "b"},
    {PadButton::X, "x"},
    {PadButton::Y, "y"},
    {PadButton::LeftShoulder, "leftshoulder"},
    {PadButton::RightShoulder, "rightshoulder"},
    {PadButton::Start, "start"},
};

} // namespace

const char* padButtonName(PadButton button)
{
    for (const ButtonName& n : buttonNames)
        if (n.button == button)
            return n.name;
    // A value outside the table still gets a usable name, so the result is never null.
    return "a";
}

std::optional<PadButton> padButtonOfName(std::string_view name)
{
    // The match is exact, case included: "a" gives A, "A" gives nullopt.
    for (const ButtonName& n : buttonNames)
        if (name == n.name)
            return n.button;
    return std::nullopt;
}

bool padButtonDown(const PadState& pad, PadButton button)
{
    switch (button) {
    case PadButton::A: return pad.a;
    case PadButton::B: return pad.b;
    case PadButton::X: return pad.x;
    case PadButton::Y: return pad.y;
    case PadButton::LeftShoulder: return pad.leftShoulder;
    case PadButton::RightShoulder: return pad.rightShoulder;
    case PadButton::Start: return pad.start;
    }
    return false;
}

bool padKeyDown(const PadState& pad, Key key, const PadButtons& buttons)
{
    switch (key) {
    // At 12000 the stick is still centred, at 12001 it walks. D-pad left with the stick pushed
    // right holds both Left and Right.
    case Key::Right: return pad.dpadRight || pad.stickX > stickDeadZone;
    case Key::Down: return pad.dpadDown || pad.stickY > stickDeadZone;
    case Key::Left: return pad.dpadLeft || pad.stickX < -stickDeadZone;
    case Key::Up: return pad.dpadUp || pad.stickY < -stickDeadZone;
    // If fire and start are the same button, one press holds both Space and Return.
    case Key::Space: return padButtonDown(pad, buttons.fire);
    case Key::Return: return padButtonDown(pad, buttons.start);
    case Key::F1: return pad.back;
    }
    return false;
}

} // namespace vk
