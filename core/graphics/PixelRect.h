// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A rectangle of pixels, edges in whole pixels: left and top inside it,
// right and bottom just outside, so that widths are differences and two
// rectangles side by side share an edge value.

#include <algorithm>
#include <cstdint>

namespace vk {

struct PixelRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    std::int64_t area() const { return empty() ? 0 : std::int64_t{right - left} * std::int64_t{bottom - top}; }
    bool operator==(const PixelRect&) const = default;
};

inline PixelRect intersection(const PixelRect& a, const PixelRect& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The smallest rectangle holding both; an empty one adds nothing.
inline PixelRect boundingUnion(const PixelRect& a, const PixelRect& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

inline bool intersects(const PixelRect& a, const PixelRect& b) { return !intersection(a, b).empty(); }

// Overlapping, or sharing an edge: one rectangle can take in the other
// without painting anything twice.
inline bool touches(const PixelRect& a, const PixelRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The union paints nothing that neither of the two covers beyond what their
// overlap saves, so one rectangle is no dearer to draw than two.
inline bool mergesCheaply(const PixelRect& a, const PixelRect& b)
{
    return touches(a, b) && boundingUnion(a, b).area() <= a.area() + b.area();
}

} // namespace vk
