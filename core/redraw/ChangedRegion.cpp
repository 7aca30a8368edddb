// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/redraw/ChangedRegion.h"

#include <limits>

namespace vk {

// Keeps a short list of rectangles that together hold everything added, and gives way to the whole
// picture once their summed area passes half of it. An added rectangle is cut to the bounds,
// absorbs listed ones until no cheap merge is left and a slot is free, and is then stored.
void ChangedRegion::add(PixelRect rect)
{
    if (whole)
        return;
    rect = intersection(rect, bounds);
    if (rect.empty())
        return;
    for (;;) {
        bool merged = false;
        for (std::size_t i = 0; i < count; ++i) {
            if (mergesCheaply(list[i], rect)) {
                const PixelRect joined = boundingUnion(list[i], rect);
                // Already inside: the usual case of figures close together.
                // (Whatever was taken in before lies inside `rect`.)
                if (joined == list[i])
                    return;
                rect = joined;
                removeAt(i);
                merged = true;
                break;
            }
        }
        if (merged)
            continue; // the grown rectangle may now reach others
        if (count < maxRects)
            break;
        // A full list gives up one entry to the new rectangle. The loop then starts over, as the
        // union may reach others; each pass shortens the list, so it ends.
        const std::size_t i = cheapestMergeFor(rect);
        rect = boundingUnion(list[i], rect);
        removeAt(i);
    }
    list[count++] = rect;
    coveredArea += rect.area();
    if (2 * coveredArea > bounds.area())
        whole = true;
}

void ChangedRegion::add(const ChangedRegion& other)
{
    if (other.whole)
        whole = true;
    for (const PixelRect& rect : other.rects())
        add(rect);
}

void ChangedRegion::clear()
{
    count = 0;
    coveredArea = 0;
    whole = false;
}

std::span<const PixelRect> ChangedRegion::rects() const
{
    // The span points into this object, so a later change to the region shows through it. Empty
    // bounds give no rectangle, even when whole.
    if (whole)
        return {&bounds, bounds.empty() ? 0u : 1u};
    return {list.data(), count};
}

PixelRect ChangedRegion::boundingBox() const
{
    PixelRect box;
    for (const PixelRect& rect : rects())
        box = boundingUnion(box, rect);
    return box;
}

void ChangedRegion::removeAt(std::size_t index)
{
    coveredArea -= list[index].area();
    // The last entry fills the gap, so order is lost and indices go stale.
    list[index] = list[--count];
}

std::size_t ChangedRegion::cheapestMergeFor(const PixelRect& rect) const
{
    std::size_t best = 0;
    std::int64_t bestGrowth = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t growth = boundingUnion(list[i], rect).area() - list[i].area();
        if (growth < bestGrowth) {
            bestGrowth = growth;
            best = i;
        }
    }
    return best;
}

} // namespace vk
