// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A box that the player fired at. Pushed, it carries its cell's three values
// across the board at 7 pixels per tick and writes them back where it stops;
// only hit, it is marked dead at once and never moves.

#include "core/engine/Actor.h"
#include "core/world/Cells.h"
#include "core/world/CollisionGroups.h"

#include <cstdint>
#include <memory>

namespace vk {

class ImageSet;
class TileMap;

// The three values of a board cell that a box carries.
struct BoxCell {
    std::int32_t tile = 1;
    std::int32_t contents = 0;
    std::int32_t damage = 0;
};

class SlidingBox : public Actor {
public:
    static constexpr std::int32_t collisionGroup = CollisionGroup::slidingBoxes;

    // A box at the centre of cell (column, row) of the board, heading in
    // `direction` with the cell's values, which it writes back into the
    // board and the two grids where it stops. Only the tile set is read
    // from here on; nothing is owned.
    static std::unique_ptr<SlidingBox> fromCell(ImageSet* tiles, TileMap& board, TileMap* contentsGrid,
                                                TileMap* damageGrid, std::int32_t column, std::int32_t row,
                                                std::int32_t direction, const BoxCell& carried);

    // From the tile set; shows the closed box until setTileValue.
    explicit SlidingBox(ImageSet* tiles);
    ~SlidingBox() override;

    // The board value carried (1 box, 2 cracked), also the frame shown.
    void setTileValue(std::int32_t t);
    // Whether the cell ahead in `direction` is on the board and floor. Only
    // board cells block a box: the player, ghosts and items never do.
    bool canMove() const;

    void update() override;
    // A box does not age.
    void step() override;

    std::int32_t direction = Direction::right;
    std::int32_t contents = 0;
    std::int32_t damage = 0;
    TileMap* contentsGrid = nullptr;
    TileMap* damageGrid = nullptr;
    float slideSpeed = 7.0f;
    float substepX = 0.0f;
    float substepY = 0.0f;
    std::int32_t tileValue = 1;

private:
    void stop();
};

} // namespace vk
