// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the picture goes when it is shown from buffers of our own: the seam
// between the presentation, which converts what changed, and an output for
// one window system (platform/qt/x11/).

#include "core/graphics/PixelRect.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace vk {

// Two buffers of true-colour pixels that a window shows from.
class PictureSink {
public:
    virtual ~PictureSink() = default;
    // Both buffers at this size in pixels, their contents undefined; false
    // when that is not possible.
    virtual bool resize(int width, int height) = 0;
    // Both buffers at this size, shown in the window scale times as large by
    // the window system, each pixel a square of scale x scale: a ninth of the
    // bytes to write at scale 3. The rectangles given to show() are then the
    // buffers' own. False where the sink cannot scale so: the buffers are
    // then had at the window's size with resize().
    virtual bool resizeScaled(int width, int height, int scale)
    {
        (void)width;
        (void)height;
        (void)scale;
        return false;
    }
    // The pixels of a buffer (0 or 1), once the window system no longer reads
    // from it: this may wait for it.
    virtual std::uint32_t* writable(int buffer) = 0;
    // The row length of both buffers, in pixels.
    virtual std::size_t stride() const = 0;
    // Shows these rectangles of the buffer at the same places in the window
    // (times the factor after resizeScaled()).
    virtual void show(int buffer, std::span<const PixelRect> rects) = 0;
};

} // namespace vk
