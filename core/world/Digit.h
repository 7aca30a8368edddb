// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One digit of the number, released by an opened box. It waits, spinning,
// until the player touches it, and then lights the next place of the panel.

#include "core/engine/Actor.h"
#include "core/world/CollisionGroups.h"

namespace vk {

class DigitPanel;
class ImageSet;

class Digit : public Actor {
public:
    static constexpr std::int32_t collisionGroup = CollisionGroup::digits;

    Digit(ImageSet* digitFrames, DigitPanel& panel);
    ~Digit() override;

    // A digit never ages.
    void step() override;

private:
    DigitPanel& panel;
};

} // namespace vk
