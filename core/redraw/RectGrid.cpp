// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/redraw/RectGrid.h"

#include <algorithm>

namespace vk {

// Sets bit k in each cell that rectangle k touches, for candidates() to gather later; both find
// cells through cellsOf(), so columns and rows must be set first.
void RectGrid::build(const PixelRect& bounds, std::span<const PixelRect> rects)
{
    const auto cover = [](std::int32_t length) {
        // Rounds up, so 33 pixels take (33 + 31) >> 5 = 2 cells; at least one cell keeps the
        // clamping in cellsOf() valid.
        return std::max<std::int32_t>(1, (length + (1 << cellShift) - 1) >> cellShift);
    };
    columns = cover(bounds.right);
    rows = cover(bounds.bottom);
    masks.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
    const std::size_t count = std::min(rects.size(), maxRects);
    for (std::size_t k = 0; k < count; ++k) {
        if (rects[k].empty())
            continue;
        const CellSpan span = cellsOf(rects[k]);
        const std::uint64_t bit = std::uint64_t{1} << k;
        for (std::int32_t row = span.top; row <= span.bottom; ++row) {
            std::uint64_t* cells = &masks[static_cast<std::size_t>(row * columns)];
            for (std::int32_t column = span.left; column <= span.right; ++column)
                cells[column] |= bit;
        }
    }
}

} // namespace vk
