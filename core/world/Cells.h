// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cell arithmetic shared by everything that walks the 10 x 10 board of
// 32-pixel cells, and the names of what the cells hold. The
// values are stored as plain integers in the grids and the objects, as the
// game always kept them, so the names convert to std::int32_t.

#include "core/engine/Direction.h"
#include "core/engine/SceneObject.h"

#include <cstdint>

namespace vk {

inline constexpr std::int32_t cellSize = 32;
inline constexpr std::int32_t boardCells = 10;

// A cell of the board, also the tile frame that draws it. An opened box
// leaves floor; its picture is the remnant's, frame 3.
struct Tile {
    enum : std::int32_t { floor = 0, box = 1, crackedBox = 2 };
};

// What a box hides, in the contents grid.
struct BoxContents {
    enum : std::int32_t { empty = 0, ghost = 1, cherry = 4, digit = 5 };
};

struct CellStep {
    std::int32_t dx;
    std::int32_t dy;
};

// Directions are 0 right, 1 down, 2 left, 3 up everywhere.
inline constexpr CellStep directionStep(std::int32_t direction)
{
    switch (direction) {
    case Direction::right: return {1, 0};
    case Direction::down: return {0, 1};
    case Direction::left: return {-1, 0};
    case Direction::up: return {0, -1};
    default: return {0, 0};
    }
}

inline std::int32_t cellColumn(const SceneObject& object) { return object.ix / cellSize; }
inline std::int32_t cellRow(const SceneObject& object) { return object.iy / cellSize; }

// Both integer coordinates have remainder 16: the only places where moving
// objects decide.
inline bool atCellCentre(const SceneObject& object)
{
    return object.ix % cellSize == cellSize / 2 && object.iy % cellSize == cellSize / 2;
}

inline float cellCentre(std::int32_t cell) { return static_cast<float>(cell * cellSize + cellSize / 2); }

inline bool onBoard(std::int32_t column, std::int32_t row)
{
    return column >= 0 && column < boardCells && row >= 0 && row < boardCells;
}

} // namespace vk
