// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The character the user steers. It walks from cell centre to cell centre,
// turns only at centres, and acts on the box in front of it with fire: a box
// with free room behind it is pushed, any other is hit until it cracks and
// opens. What an act creates waits in the spawn slots until the World takes
// it after the tick's passes, since no list may grow while it is walked.

#include "core/engine/Actor.h"
#include "core/world/Cells.h"
#include "core/world/CollisionGroups.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vk {

class ImageSet;
class TileMap;
struct GameContext;

// What tells the two characters apart.
struct CharacterTraits {
    // Damage done by one hit; a box opens at 100.
    std::int32_t strength = 0;
    float walkSpeed = 0.0f;
    // Draws of each of the two walking poses.
    std::int32_t stepHalfPeriod = 5;
    // Chooses the heavy footstep sound.
    bool strong = false;
};

class Player : public Actor {
public:
    static constexpr std::int32_t collisionGroup = CollisionGroup::player;

    // Walks the board and opens boxes of the two grids; none is owned.
    Player(ImageSet* characterFrames, GameContext& context, const CharacterTraits& traits, TileMap* board,
           TileMap* contentsGrid, TileMap* damageGrid);
    ~Player() override;

    void update() override;
    // Footsteps and a ghost's touch; the player never ages.
    void step() override;
    void draw() override;

    // What the acts of this tick created, in the order the lists take it.
    std::vector<std::unique_ptr<SceneObject>> takeSpawned();

    CharacterTraits traits;
    bool walking = false;
    std::int32_t facing = 0;

private:
    // The fire press at the box in the target cell.
    void actOnBox(std::int32_t column, std::int32_t row, bool byArrow);
    void openBox(float atX, float atY, std::int32_t contents);

    GameContext& context;
    TileMap* contentsGrid;
    TileMap* damageGrid;
    std::vector<std::unique_ptr<SceneObject>> spawned;
    float substeps = 0.0f;
    float substepX = 0.0f;
    float substepY = 0.0f;
    std::int32_t wantedDirection = Direction::none;
    std::int32_t stepTimer = 0;
    std::int32_t footstepTimer = 1;
};

} // namespace vk
