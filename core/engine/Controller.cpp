// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/Controller.h"

namespace vk {

// Zeroes the three press fields on request and leaves the held ones untouched.
Controller::~Controller() = default;

void Controller::clearState()
{
    firePressed = 0;
    startPressed = 0;
    horizontalPressed = 0;
}

} // namespace vk
