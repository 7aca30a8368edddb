#pragma once
// The 8-bit picture that all drawing goes to, and its one drawing operation.

#include "graphics/PixelBuffer.h"

#include <cstdint>

namespace vk {

class Frame;

class Surface : public PixelBuffer {
public:
    Surface() = default;
    ~Surface() override;

    // Draws the frame with its top-left pixel at (x, y), clipped to the
    // Surface, leaving out index 236 when the frame has transparent pixels.
    void blit(const Frame& frame, std::int32_t x, std::int32_t y);
};

} // namespace vk
