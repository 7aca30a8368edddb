// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/TileMap.h"

#include "core/graphics/Frame.h"
#include "core/graphics/ImageSet.h"
#include "core/graphics/Surface.h"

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
    columns = newColumns > 0 ? newColumns : 0;
    rows = newRows > 0 ? newRows : 0;
    cellCount = columns * rows;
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

void TileMap::draw()
{
    if (tiles == nullptr || surface == nullptr || tileWidth <= 0 || tileHeight <= 0) {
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
                surface->blit(*tile, viewX + i * tileWidth - offsetX, viewY + j * tileHeight - offsetY);
            }
        }
    }
}

} // namespace vk
