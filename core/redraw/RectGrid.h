// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which of a region's rectangles a blit may reach, found without testing
// each one: the picture is cut into square cells, each knowing (one bit per
// rectangle) which rectangles cover part of it. A blit asks only the cells
// under it; the few rectangles named there are then tested exactly. Most
// blits of a picture reach no rectangle at all and are passed over at the
// cost of a few loads.

#include "core/graphics/PixelRect.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vk {

class RectGrid {
public:
    // One bit per rectangle: at most this many are told apart.
    static constexpr std::size_t maxRects = 64;

    // Cells for a picture of `bounds` (origin 0, 0), holding `rects` (at
    // most maxRects, each inside the bounds).
    void build(const PixelRect& bounds, std::span<const PixelRect> rects);

    // Bit k set: rectangle k may overlap `area`; clear: it certainly does not.
    std::uint64_t candidates(const PixelRect& area) const
    {
        if (area.empty())
            return 0;
        const CellSpan span = cellsOf(area);
        std::uint64_t mask = 0;
        for (std::int32_t row = span.top; row <= span.bottom; ++row) {
            const std::uint64_t* cells = &masks[static_cast<std::size_t>(row * columns)];
            for (std::int32_t column = span.left; column <= span.right; ++column)
                mask |= cells[column];
        }
        return mask;
    }

private:
    // 32 pixels a side: about a figure's size, so that a figure meets one
    // to four cells, and a 320 x 400 picture has 130.
    static constexpr int cellShift = 5;

    struct CellSpan {
        std::int32_t left;
        std::int32_t top;
        std::int32_t right; // inclusive
        std::int32_t bottom;
    };

    // The cells under `area`, cut to the grid.
    CellSpan cellsOf(const PixelRect& area) const
    {
        const auto clamp = [](std::int32_t v, std::int32_t hi) { return v < 0 ? 0 : v > hi ? hi : v; };
        return {clamp(area.left >> cellShift, columns - 1), clamp(area.top >> cellShift, rows - 1),
                clamp((area.right - 1) >> cellShift, columns - 1), clamp((area.bottom - 1) >> cellShift, rows - 1)};
    }

    std::int32_t columns = 1;
    std::int32_t rows = 1;
    std::vector<std::uint64_t> masks = std::vector<std::uint64_t>(1, 0);
};

} // namespace vk
