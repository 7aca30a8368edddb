// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/world/Digit.h"

#include "core/world/DigitPanel.h"

namespace vk {

// Spins until it is hit, then marks itself dead and leaves the scoring and the sound to the panel.
Digit::Digit(ImageSet* digitFrames, DigitPanel& digitPanel) : Actor(digitFrames), panel(digitPanel)
{
    group = collisionGroup;
    setFrameDelay(1);
    setAnimating(true);
}

Digit::~Digit() = default;

void Digit::step()
{
    if (hit) {
        dead = true;
        panel.addDigit();
    }
}

} // namespace vk
