// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/TileMap.h"

#include "core/graphics/Frame.h"
#include "core/graphics/ImageSet.h"
#include "core/graphics/Surface.h"

#include <algorithm>
#include <cstddef>

namespace vk {

TileMap::TileMap()
{
    resize(0, 0);
    setViewOrigin(0, 0);
}

TileMap::~TileMap() = default;

void TileMap::resize(std::int32_t newColumns, std::int32_t newRows)
{
    // Negative sizes become 0, which keeps cellCount from being negative through a single bad
    // dimension.
    columns = newColumns > 0 ? newColumns : 0;
    rows = newRows > 0 ? newRows : 0;
    cellCount = columns * rows;
    // Old contents are discarded, not carried over to the new shape.
    cells.assign(static_cast<std::size_t>(cellCount), 0);
}

void TileMap::setTiles(ImageSet* set)
{
    tiles = set;
    const Frame* first = tiles != nullptr ? tiles->frameAt(0) : nullptr;
    tileWidth = first != nullptr ? first->width : 0;
    tileHeight = first != nullptr ? first->height : 0;
    recomputeViewCells();
}

void TileMap::setViewOrigin(std::int32_t newViewX, std::int32_t newViewY)
{
    viewX = newViewX;
    viewY = newViewY;
}

void TileMap::setViewSize(std::int32_t width, std::int32_t height)
{
    viewWidth = width;
    viewHeight = height;
    recomputeViewCells();
}

void TileMap::recomputeViewCells()
{
    // Without tiles there is no cell size to divide by and nothing to draw.
    const auto cover = [](std::int32_t length, std::int32_t tile) {
        // Rounds up so that a partly covered tile counts: a length of 100 with tiles of 16 gives
        // 115 / 16 = 7.
        return tile > 0 && length > 0 ? (length + tile - 1) / tile : 0;
    };
    viewColumns = cover(viewWidth, tileWidth);
    viewRows = cover(viewHeight, tileHeight);
}

bool TileMap::inside(std::int32_t column, std::int32_t row) const
{
    return column >= 0 && column < columns && row >= 0 && row < rows;
}

std::int32_t TileMap::cellAt(std::int32_t column, std::int32_t row) const
{
    if (inside(column, row)) {
        // Cells are stored row by row: with 8 columns, column 3 of row 2 is index 19.
        return cells[static_cast<std::size_t>(row * columns + column)];
    }
    // Off the grid reads cell (0, 0), which the ghosts' edge handling relies on.
    return cellCount > 0 ? cells[0] : 0;
}

void TileMap::setCell(std::int32_t column, std::int32_t row, std::int32_t value)
{
    if (inside(column, row)) {
        cells[static_cast<std::size_t>(row * columns + column)] = value;
    }
}

void TileMap::step() {}

bool TileMap::noteHowDrawn(std::int32_t& lastValue)
{
    // The cells drawn form a rectangle of the grid; draw() goes column by
    // column, so the last it selects is the bottom cell of the last column.
    const std::int32_t firstColumn = ix / tileWidth;
    const std::int32_t firstRow = iy / tileHeight;
    const std::int32_t lastColumn = std::min(firstColumn + viewColumns, columns - 1);
    const std::int32_t lastRow = std::min(firstRow + viewRows, rows - 1);
    const bool anyCell = lastColumn >= std::max(firstColumn, 0) && lastRow >= std::max(firstRow, 0);
    if (anyCell)
        lastValue = cells[static_cast<std::size_t>(lastRow * columns + lastColumn)];

    const std::array<std::int32_t, 8> place{ix, iy, viewX, viewY, viewColumns, viewRows, tileWidth, tileHeight};
    bool same = drawnVersion != 0 && place == drawnPlace && tiles == drawnTiles && cells == drawnValues;
    // The set's frames, each where and as it was: a set loaded again has
    // new ones, even at the same addresses (their stamps differ).
    const auto frameCount = static_cast<std::size_t>(tiles->frameCount());
    if (drawnFrames.size() != frameCount) {
        same = false;
        drawnFrames.resize(frameCount);
    }
    for (std::size_t f = 0; f < frameCount; ++f) {
        const Frame* frame = tiles->peek(static_cast<std::int32_t>(f));
        const DrawnFrame now{frame, frame != nullptr ? frame->pixelsStamp : 0};
        if (drawnFrames[f].frame != now.frame || drawnFrames[f].stamp != now.stamp) {
            same = false;
            drawnFrames[f] = now;
        }
    }
    if (!same) {
        drawnPlace = place;
        drawnTiles = tiles;
        drawnValues = cells;
        drawnVersion = nextRunVersion();
    }
    return anyCell;
}

void TileMap::draw()
{
    if (tiles == nullptr || surface == nullptr || tileWidth <= 0 || tileHeight <= 0) {
        return;
    }
    // Most ticks the board is as it was: a Surface that keeps a record of
    // its pictures takes its blits again from the last one.
    std::int32_t lastValue = 0;
    const bool anyCell = noteHowDrawn(lastValue);
    if (surface->repeatsRun(this, drawnVersion)) {
        // Drawing selects each cell's frame in the set; the last stays selected.
        if (anyCell)
            tiles->select(lastValue);
        return;
    }
    const std::int32_t firstColumn = ix / tileWidth;
    const std::int32_t offsetX = ix % tileWidth;
    const std::int32_t firstRow = iy / tileHeight;
    const std::int32_t offsetY = iy % tileHeight;
    // One cell more than the view needs each way, for a scroll between cells.
    for (std::int32_t i = 0; i <= viewColumns; ++i) {
        for (std::int32_t j = 0; j <= viewRows; ++j) {
            const std::int32_t column = firstColumn + i;
            const std::int32_t row = firstRow + j;
            if (!inside(column, row)) {
                continue;
            }
            const Frame* tile = tiles->frameAt(cells[static_cast<std::size_t>(row * columns + column)]);
            if (tile != nullptr) {
                surface->blit(*tile, viewX + i * tileWidth - offsetX, viewY + j * tileHeight - offsetY, this);
            }
        }
    }
    surface->endRun();
}

} // namespace vk
