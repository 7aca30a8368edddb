// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bonus item: 50 points when touched within 100 ticks of its release.

#include "core/engine/Actor.h"
#include "core/world/CollisionGroups.h"

namespace vk {

class Counter;
class ImageSet;
class SoundEffect;

class Cherry : public Actor {
public:
    static constexpr std::int32_t collisionGroup = CollisionGroup::cherries;
    static constexpr std::uint32_t cherryLifetime = 100;
    static constexpr std::int32_t points = 50;

    // `taken` sounds when the player gets it in time.
    Cherry(ImageSet* cherryFrames, Counter& score, SoundEffect& taken);
    ~Cherry() override;

    void step() override;

private:
    Counter& score;
    SoundEffect& takenSound;
};

} // namespace vk
