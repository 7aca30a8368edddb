#pragma once
// Cell arithmetic shared by everything that walks the 10 x 10 board of
// 32-pixel cells.

#include "engine/SceneObject.h"

#include <cstdint>

namespace vk {

inline constexpr std::int32_t cellSize = 32;
inline constexpr std::int32_t boardCells = 10;

struct CellStep {
    std::int32_t dx;
    std::int32_t dy;
};

// Directions are 0 right, 1 down, 2 left, 3 up everywhere.
inline constexpr CellStep directionStep(std::int32_t direction)
{
    switch (direction) {
    case 0: return {1, 0};
    case 1: return {0, 1};
    case 2: return {-1, 0};
    case 3: return {0, -1};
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

inline float cellCentre(std::int32_t cell)
{
    return static_cast<float>(cell * cellSize + cellSize / 2);
}

inline bool onBoard(std::int32_t column, std::int32_t row)
{
    return column >= 0 && column < boardCells && row >= 0 && row < boardCells;
}

} // namespace vk
