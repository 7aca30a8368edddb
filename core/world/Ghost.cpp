// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/world/Ghost.h"

#include "core/engine/Counter.h"
#include "core/engine/TileMap.h"
#include "core/seams/ResourceIds.h"
#include "core/sound/SoundEffect.h"
#include "core/world/Cells.h"
#include "core/world/GameContext.h"
#include "core/world/Player.h"
#include "core/world/ProgramObjects.h"
#include "core/world/Random.h"

#include <cmath>

namespace vk {

Ghost::Ghost(ImageSet* ghostFrames, GameContext& gameContext) : Actor(ghostFrames), context(gameContext)
{
    group = collisionGroup;
}

Ghost::~Ghost() = default;

void Ghost::hide()
{
    fromBox = false;
    age = 0;
    collidable = false;
    visible = false;
    facing = Direction::down;
    direction = Direction::down;
    showFrame(1);
}

void Ghost::emerge()
{
    hide();
    fromBox = true;
    age = appearAge - 2;
}

void Ghost::step()
{
    tickAge();
    if (age == appearAge) {
        if (fromBox)
            fromBox = false;
        else
            relocate();
        visible = true;
        setBlinkPeriod(3);
        setBlinking(true);
    } else if (age == fastBlinkAge) {
        setBlinkPeriod(1);
        setBlinking(true);
    } else if (age == activeAge) {
        setBlinking(false);
        collidable = true;
    }
    if ((collisionBits & groupBit(CollisionGroup::slidingBoxes)) != 0) {
        if (context.score != nullptr)
            context.score->addShown(knockOutPoints);
        context.program->soundEffect(resource::ghostKnockedOutSound).play();
        hide();
    }
}

void Ghost::relocate()
{
    TileMap* board = context.board;
    const Player* player = context.player;
    const std::int32_t columns = board != nullptr && board->columns > 0 ? board->columns : boardCells;
    const std::int32_t rows = board != nullptr && board->rows > 0 ? board->rows : boardCells;
    std::int32_t column = 0;
    std::int32_t row = 0;
    // Only the board and the player's cell count: other ghosts and the items
    // on the floor may share the chosen cell.
    for (;;) {
        column = context.random->below(columns);
        row = context.random->below(rows);
        const bool floor = board == nullptr || board->cellAt(column, row) == Tile::floor;
        const bool playersCell = player != nullptr && column == cellColumn(*player) && row == cellRow(*player);
        if (floor && !playersCell)
            break;
    }
    setPosition(cellCentre(column), cellCentre(row));
    context.program->soundEffect(resource::ghostAppearsSound).play();
}

void Ghost::chooseWay()
{
    const TileMap* board = context.board;
    moving = false;
    for (int tries = 0; tries < 4 && !moving; ++tries) {
        const CellStep s = directionStep(direction);
        const std::int32_t column = cellColumn(*this) + s.dx;
        const std::int32_t row = cellRow(*this) + s.dy;
        // Off the board the map answers with cell (0, 0): while that is
        // floor, a ghost heading off the edge stands still; when a box rests
        // there it turns at the edge as at any box.
        if (board == nullptr || board->cellAt(column, row) == Tile::floor)
            moving = true;
        else
            direction = (direction + 1) % Direction::count; // clockwise
        // The edge test reads the direction after a turn but the cell ahead
        // of the one before it, as the game always has.
        if ((direction == Direction::right && column >= boardCells) ||
            (direction == Direction::down && row >= boardCells) || (direction == Direction::left && column < 0) ||
            (direction == Direction::up && row < 0))
            moving = false;
    }
    facing = direction;
    const CellStep s = directionStep(direction);
    const float perMove = speed / substeps;
    substepX = static_cast<float>(s.dx) * perMove;
    substepY = static_cast<float>(s.dy) * perMove;
}

void Ghost::update()
{
    if (!collidable)
        return;
    const int moves = static_cast<int>(std::ceil(speed));
    substeps = static_cast<float>(moves);
    for (int move = 0; move < moves; ++move) {
        if (atCellCentre(*this))
            chooseWay();
        // A ghost that cannot move stays where it is, and choosing again
        // from there ends the same way (the way found last is tried first),
        // so the rest of its moves would change nothing. A crowd hemmed in
        // round the player spends most of its moves like this.
        if (!moving)
            break;
        moveBy(substepX, substepY);
    }
    decisionTimer -= 1;
    if (decisionTimer <= 0) {
        decisionTimer = decisionPeriod;
        decide();
    }
}

void Ghost::decide()
{
    direction = context.random->below(Direction::count);
    if (context.player == nullptr)
        return;
    const std::int32_t gc = cellColumn(*this);
    const std::int32_t gr = cellRow(*this);
    const std::int32_t pc = cellColumn(*context.player);
    const std::int32_t pr = cellRow(*context.player);
    if (gc == pc)
        direction = gr <= pr ? Direction::down : Direction::up;
    if (gr == pr)
        direction = gc <= pc ? Direction::right : Direction::left;
}

void Ghost::draw()
{
    if (moving && collidable) {
        stepTimer += 1;
        if (stepTimer > 2 * stepHalfPeriod)
            stepTimer = 0;
        showFrame(stepTimer < stepHalfPeriod ? facing : facing + 4);
    }
    Actor::draw();
}

} // namespace vk
