// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-tick input state that the game rules read: fire and start held or
// pressed at this poll, and the horizontal arrow that went down at it.

#include <cstdint>

namespace vk {

class Controller {
public:
    Controller() = default;
    virtual ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // Reads the input and recomputes the state; once per tick.
    virtual void poll() = 0;

    // Forgets the presses of this poll; the held states stay.
    void clearState();

    std::int32_t fireHeld = 0;
    std::int32_t firePressed = 0;
    std::int32_t startHeld = 0;
    std::int32_t startPressed = 0;
    // -1 left, 0 none, +1 right.
    std::int32_t horizontalPressed = 0;
};

} // namespace vk
