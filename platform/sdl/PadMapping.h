// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a game controller's state means to the game: the d-pad and the left
// stick walk, A fires, Start starts, Back asks for a new game. Plain data,
// so that the mapping is tested without a controller.

#include "core/seams/KeySource.h"

#include <cstdint>

namespace vk {

struct PadState {
    bool dpadRight = false, dpadDown = false, dpadLeft = false, dpadUp = false;
    bool a = false, start = false, back = false;
    // The left stick, -32768 to 32767 each way (SDL's range), y down.
    std::int16_t stickX = 0, stickY = 0;
};

// A stick pushed less than this far counts as centred: a resting stick is
// never quite at 0.
inline constexpr int stickDeadZone = 12000;

bool padKeyDown(const PadState& pad, Key key);

} // namespace vk
