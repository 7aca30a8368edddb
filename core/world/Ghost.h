// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The enemy. A ghost appears on a free cell (or at the box it came from),
// blinks for 40 ticks, then walks the floor at 3 pixels per tick, turning
// clockwise at boxes and choosing a new way every 40 ticks, straight at the
// player when it shares the player's row or column. A sliding box knocks it
// out, and it starts appearing again elsewhere.

#include "core/engine/Actor.h"
#include "core/world/Cells.h"
#include "core/world/CollisionGroups.h"

#include <cstdint>

namespace vk {

class ImageSet;
struct GameContext;

class Ghost : public Actor {
public:
    static constexpr std::int32_t collisionGroup = CollisionGroup::ghosts;
    static constexpr std::uint32_t appearAge = 40;
    static constexpr std::uint32_t fastBlinkAge = 60;
    static constexpr std::uint32_t activeAge = 80;
    // For a ghost knocked out by a sliding box.
    static constexpr std::int32_t knockOutPoints = 3;

    Ghost(ImageSet* ghostFrames, GameContext& context);
    ~Ghost() override;

    // Unseen and harmless, to show up on a random free cell 40 steps later.
    void hide();
    // As hide, but to show up where it stands 2 steps later.
    void emerge();

    void update() override;
    void step() override;
    void draw() override;

    bool fromBox = false;
    bool moving = false;
    std::int32_t direction = Direction::down;
    std::int32_t facing = Direction::down;
    float speed = 3.0f;
    float substeps = 0.0f;
    float substepX = 0.0f;
    float substepY = 0.0f;
    std::int32_t stepTimer = 0;
    std::int32_t stepHalfPeriod = 5;
    std::int32_t decisionTimer = 40;
    std::int32_t decisionPeriod = 40;

private:
    void chooseWay();
    void decide();
    void relocate();

    GameContext& context;
};

} // namespace vk
