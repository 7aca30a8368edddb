// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a picture may have changed: a few rectangles, or the whole of it.
// Kept small on purpose: rectangles that would cost little more drawn as
// one are merged, the count is capped, and once the rectangles cover half
// the picture the region becomes the whole picture, which is then cheaper to
// draw (or present) in one go than piece by piece. Every changed pixel lies
// inside the region; some unchanged ones may too.

#include "core/graphics/PixelRect.h"

#include <array>
#include <cstddef>
#include <span>

namespace vk {

class ChangedRegion {
public:
    static constexpr std::size_t maxRects = 16;

    // A region of a picture of `bounds`; everything added is cut to them.
    explicit ChangedRegion(PixelRect pictureBounds = {}) : bounds(pictureBounds) {}

    void add(PixelRect rect);
    void add(const ChangedRegion& other);
    void addWhole() { whole = true; }
    void clear();

    bool isWhole() const { return whole; }
    bool isEmpty() const { return !whole && count == 0; }
    // The rectangles; the picture's bounds alone when the region is whole.
    // They may overlap.
    std::span<const PixelRect> rects() const;
    // The smallest rectangle holding the whole region.
    PixelRect boundingBox() const;
    PixelRect pictureBounds() const { return bounds; }

private:
    void removeAt(std::size_t index);
    std::size_t cheapestMergeFor(const PixelRect& rect) const;

    PixelRect bounds;
    std::array<PixelRect, maxRects> list{};
    std::size_t count = 0;
    std::int64_t coveredArea = 0; // overlaps counted twice: an upper bound
    bool whole = false;
};

} // namespace vk
