// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/world/SlidingBox.h"

#include "core/engine/TileMap.h"
#include "core/world/Cells.h"
#include "core/world/Depths.h"

namespace vk {

// Slides a pushed box over the board until something stops it. fromCell sets the box on a cell
// centre with the values it carries; each update then makes up to seven moves, asking canMove at
// every centre. When the way is blocked, stop puts the values back into the board and grids and
// marks the box dead, which ends its updates.
SlidingBox::SlidingBox(ImageSet* tiles) : Actor(tiles)
{
    group = collisionGroup;
    showFrame(1);
}

SlidingBox::~SlidingBox() = default;

std::unique_ptr<SlidingBox> SlidingBox::fromCell(ImageSet* tiles, TileMap& board, TileMap* contentsGrid,
                                                 TileMap* damageGrid, std::int32_t column, std::int32_t row,
                                                 std::int32_t direction, const BoxCell& carried)
{
    auto box = std::make_unique<SlidingBox>(tiles);
    box->setPosition(cellCentre(column), cellCentre(row), Depth::slidingBox);
    box->direction = direction;
    box->attachTo(&board);
    box->contentsGrid = contentsGrid;
    box->damageGrid = damageGrid;
    box->setTileValue(carried.tile);
    box->contents = carried.contents;
    box->damage = carried.damage;
    return box;
}

void SlidingBox::setTileValue(std::int32_t t)
{
    tileValue = t;
    showFrame(t);
}

bool SlidingBox::canMove() const
{
    const CellStep s = directionStep(direction);
    const std::int32_t column = cellColumn(*this) + s.dx;
    const std::int32_t row = cellRow(*this) + s.dy;
    // A box without a board counts as blocked, so update stops it at the next centre.
    if (!onBoard(column, row) || attachedTo == nullptr)
        return false;
    return attachedTo->cellAt(column, row) == Tile::floor;
}

void SlidingBox::update()
{
    if (dead)
        return;
    slideSpeed = 7.0f;
    // One pixel per move, so that the box decides at every cell centre.
    for (int move = 0; move < 7; ++move) {
        velocityX = 0.0f;
        velocityY = 0.0f;
        if (atCellCentre(*this)) {
            if (!canMove()) {
                stop();
                return;
            }
            // The cell ahead is free, so the box is bound for the next centre: 7 / 7 gives 1 pixel
            // per move along the direction and 0 across it.
            const CellStep s = directionStep(direction);
            velocityX = static_cast<float>(s.dx) * slideSpeed;
            velocityY = static_cast<float>(s.dy) * slideSpeed;
            substepX = velocityX / 7.0f;
            substepY = velocityY / 7.0f;
        }
        // Off a centre, the step set at the last one still applies. The first update always sets
        // it, because fromCell starts the box on a centre.
        moveBy(substepX, substepY);
    }
}

void SlidingBox::step() {}

void SlidingBox::stop()
{
    // update calls this only at a cell centre, so the position names exactly one cell, the last
    // one canMove found free.
    const std::int32_t column = cellColumn(*this);
    const std::int32_t row = cellRow(*this);
    if (attachedTo != nullptr)
        attachedTo->setCell(column, row, tileValue);
    if (contentsGrid != nullptr)
        contentsGrid->setCell(column, row, contents);
    if (damageGrid != nullptr)
        damageGrid->setCell(column, row, damage);
    direction = Direction::none;
    dead = true;
}

} // namespace vk
