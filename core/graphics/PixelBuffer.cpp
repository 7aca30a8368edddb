// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphics/PixelBuffer.h"

namespace vk {

// Destruction and release share one path, which clears pointer and ownership together, so
// releasing again deletes nothing.
PixelBuffer::~PixelBuffer() { releasePixels(); }

void PixelBuffer::releasePixels()
{
    if (ownsPixels)
        delete[] pixels;
    pixels = nullptr;
    ownsPixels = false;
    width = 0;
    height = 0;
    pixelCount = 0;
    byteSize = 0;
}

} // namespace vk
