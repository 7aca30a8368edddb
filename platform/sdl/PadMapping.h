// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a game controller's state means to the game: the d-pad and the left
// stick walk, A fires, Start starts, Back asks for a new game. Plain data,
// so that the mapping is tested without a controller.

#include "core/seams/KeySource.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vk {

struct PadState {
    bool dpadRight = false, dpadDown = false, dpadLeft = false, dpadUp = false;
    bool a = false, start = false, back = false;
    // The left stick, -32768 to 32767 each way (SDL's range), y down.
    std::int16_t stickX = 0, stickY = 0;
    // The other face buttons and the shoulders, for fire and start of the
    // player's choosing.
    bool b = false, x = false, y = false, leftShoulder = false, rightShoulder = false;
};

// The buttons that fire and start may be; Back is the pad's new game and
// the d-pad and stick walk, so they are not among them.
enum class PadButton { A, B, X, Y, LeftShoulder, RightShoulder, Start };
inline constexpr PadButton padButtons[] = {
    PadButton::A,    PadButton::B, PadButton::X, PadButton::Y, PadButton::LeftShoulder, PadButton::RightShoulder,
    PadButton::Start};

// Which buttons fire and start: A and Start unless the player chose others.
struct PadButtons {
    PadButton fire = PadButton::A;
    PadButton start = PadButton::Start;
    friend bool operator==(const PadButtons&, const PadButtons&) = default;
};

// SDL's names of the buttons ("a", "leftshoulder", "start"), as the
// settings keep them.
const char* padButtonName(PadButton button);
std::optional<PadButton> padButtonOfName(std::string_view name);
bool padButtonDown(const PadState& pad, PadButton button);

// A stick pushed less than this far counts as centred: a resting stick is
// never quite at 0.
inline constexpr int stickDeadZone = 12000;

bool padKeyDown(const PadState& pad, Key key, const PadButtons& buttons = {});

} // namespace vk
