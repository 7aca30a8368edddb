// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A grid of integer cells, drawn (when it has tiles) with the frame of each
// cell's value. Its position is the scroll position: the map pixel shown at
// the view's top-left corner.

#include "core/engine/SceneObject.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vk {

class Frame;
class ImageSet;

class TileMap : public SceneObject {
public:
    // An empty grid, view origin (0, 0), no tiles.
    TileMap();
    ~TileMap() override;

    // columns x rows cells, all 0.
    void resize(std::int32_t newColumns, std::int32_t newRows);
    // Tile size from frame 0 of the set; recomputes the view's cell counts.
    void setTiles(ImageSet* set);
    void setViewOrigin(std::int32_t newViewX, std::int32_t newViewY);
    void setViewSize(std::int32_t width, std::int32_t height);

    // Outside the grid: the value of cell (0, 0) (0 for an empty grid).
    std::int32_t cellAt(std::int32_t column, std::int32_t row) const;
    // Outside the grid: nothing.
    void setCell(std::int32_t column, std::int32_t row, std::int32_t value);
    bool inside(std::int32_t column, std::int32_t row) const;

    // The map does not age.
    void step() override;
    void draw() override;

    std::vector<std::int32_t> cells;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::int32_t cellCount = 0;
    std::int32_t viewX = 0;
    std::int32_t viewY = 0;
    ImageSet* tiles = nullptr;
    std::int32_t viewWidth = 0;
    std::int32_t viewHeight = 0;
    std::int32_t viewColumns = 0;
    std::int32_t viewRows = 0;
    std::int32_t tileWidth = 0;
    std::int32_t tileHeight = 0;

private:
    void recomputeViewCells();
    // Takes down how the cells are to be drawn; a new version when that is
    // not as at the last draw. Whether any cell is drawn, and if so the value
    // of the last.
    bool noteHowDrawn(std::int32_t& lastValue);

    // The board as last drawn, to tell a Surface that keeps a record of its
    // pictures that the run of cell blits is the same again (most ticks).
    struct DrawnFrame {
        const Frame* frame;
        std::uint64_t stamp;
    };
    std::vector<std::int32_t> drawnValues;
    std::vector<DrawnFrame> drawnFrames;
    std::array<std::int32_t, 8> drawnPlace{};
    const ImageSet* drawnTiles = nullptr;
    std::uint64_t drawnVersion = 0;
};

} // namespace vk
