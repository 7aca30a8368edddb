// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An 8-bit block of palette indices, row-major, top row first, with rows of
// exactly `width` bytes. The common base of Frame and Surface.

#include <cstdint>

namespace vk {

class PixelBuffer {
public:
    PixelBuffer() = default;
    virtual ~PixelBuffer();
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    std::uint8_t* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t pixelCount = 0;
    std::int32_t byteSize = 0;
    // The block was allocated by this buffer (with new[]) and is freed with it.
    bool ownsPixels = false;

    // Whoever writes `pixels` other than by a blit calls it afterwards, so
    // that a buffer that keeps track of its changes (the Screen) knows that
    // any of them may have changed.
    virtual void pixelsWrittenDirectly() {}

protected:
    // Frees the block if this buffer owns it and forgets it.
    void releasePixels();
};

} // namespace vk
