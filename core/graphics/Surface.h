#pragma once
// The 8-bit picture that all drawing goes to, and its one drawing operation.

#include "graphics/PixelBuffer.h"
#include "graphics/PixelRect.h"

#include <cstdint>

namespace vk {

class Frame;
class PictureRecorder;

class Surface : public PixelBuffer {
public:
    Surface() = default;
    ~Surface() override;

    // Draws the frame with its top-left pixel at (x, y), clipped to the
    // Surface, leaving out index 236 when the frame has transparent pixels.
    // While a recorder takes the blits, they are drawn when its picture ends.
    void blit(const Frame& frame, std::int32_t x, std::int32_t y);

    // The same, at once, and only the part inside `clip`.
    void drawClipped(const Frame& frame, std::int32_t x, std::int32_t y, const PixelRect& clip);

    PixelRect bounds() const { return {0, 0, width, height}; }

    // Where the visible part of the frame would land, cut to the Surface;
    // empty when nothing of it shows.
    PixelRect areaOf(const Frame& frame, std::int32_t x, std::int32_t y) const;

protected:
    // Offered every blit first; set by a Surface that keeps track of what
    // it draws.
    PictureRecorder* recorder = nullptr;
};

} // namespace vk
