// SPDX-License-Identifier: GPL-3.0-or-later
// The level start: a fresh layout of the current level. The one place where
// a level's difficulty is decided: one more box (up to 40) and one more
// ghost for every level.

#include "core/engine/NumberDisplay.h"
#include "core/engine/TileMap.h"
#include "core/seams/ResourceIds.h"
#include "core/world/Cells.h"
#include "core/world/Depths.h"
#include "core/world/DigitPanel.h"
#include "core/world/Ghost.h"
#include "core/world/Player.h"
#include "core/world/ProgramObjects.h"
#include "core/world/World.h"

#include <algorithm>

namespace vk {

namespace {

struct CharacterSetup {
    int imageSetId;
    CharacterTraits traits;
};

// 0 is strong and slow (a box opens after 2 hits), 1 quick and weak (5 hits).
constexpr CharacterSetup characterSetups[2] = {
    {resource::strongCharacter, {50, 3.0f, 5, true}},
    {resource::quickCharacter, {20, 5.0f, 3, false}},
};

constexpr std::int32_t maxBoxes = 40;

// What the first boxes hide: six digits, two cherries, three ghosts; the
// rest are empty.
std::int32_t hiddenIn(std::int32_t box)
{
    if (box < 6)
        return BoxContents::digit;
    if (box < 8)
        return BoxContents::cherry;
    if (box < 11)
        return BoxContents::ghost;
    return BoxContents::empty;
}

std::unique_ptr<TileMap> emptyGrid()
{
    auto grid = std::make_unique<TileMap>();
    grid->resize(boardCells, boardCells);
    return grid;
}

} // namespace

void World::startLevel()
{
    levelComplete = false;
    playerCaught = false;
    // The stored value, one more than the level shown: level 1 has 21 boxes
    // and 2 ghosts, as the game always had.
    const std::int32_t levelValue = level->get();

    // Every object of the old layout goes before the grids it points into.
    clearAll();
    player = nullptr;
    board = nullptr;
    context.player = nullptr;
    context.board = nullptr;
    contentsGrid = emptyGrid();
    damageGrid = emptyGrid();

    auto newBoard = emptyGrid();
    newBoard->setTiles(&program.imageSet(resource::tiles));
    newBoard->setPosition(0.0f, 0.0f, Depth::board);
    newBoard->setViewOrigin(0, 0);
    newBoard->setViewSize(boardCells * cellSize, boardCells * cellSize);

    const std::int32_t boxes = std::min(levelValue + 19, maxBoxes);
    for (std::int32_t i = 0; i < boxes; ++i) {
        std::int32_t column = 0;
        std::int32_t row = 0;
        // The player starts on cell (0, 0), which stays free.
        do {
            column = random.below(boardCells);
            row = random.below(boardCells);
        } while ((column == 0 && row == 0) || newBoard->cellAt(column, row) != Tile::floor);
        newBoard->setCell(column, row, Tile::box);
        contentsGrid->setCell(column, row, hiddenIn(i));
    }

    const CharacterSetup& setup = characterSetups[character == 1 ? 1 : 0];
    auto newPlayer = std::make_unique<Player>(&program.imageSet(setup.imageSetId), context, setup.traits,
                                              newBoard.get(), contentsGrid.get(), damageGrid.get());

    player = add(std::move(newPlayer));
    board = add(std::move(newBoard));
    context.player = player;
    context.board = board;

    for (std::int32_t i = 0; i < levelValue; ++i) {
        auto ghost = std::make_unique<Ghost>(&program.imageSet(resource::ghost), context);
        ghost->attachTo(board);
        ghost->hide();
        add(std::move(ghost));
    }
    digitPanel->reset();
}

} // namespace vk
