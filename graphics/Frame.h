#pragma once
// One 8-bit picture with its hot spot, collision box and transparency flag.

#include "PixelBuffer.h"

#include <cstdint>

namespace vk {

class ByteReader;

// The palette index that is never drawn.
inline constexpr std::uint8_t transparentIndex = 236;

class Frame : public PixelBuffer {
public:
    // A default 16 x 16 frame.
    Frame();
    ~Frame() override;

    // A new owned block of width x height bytes (contents unset); hot spot at
    // the centre; box recomputed.
    void resize(std::int32_t newWidth, std::int32_t newHeight);

    // Reads one packed record at the reader's position. On a bad tag the frame
    // and the reader are left unchanged and the result is false.
    bool readRecord(ByteReader& reader);

    void computeBox();

    std::int32_t frameHeight = 0;
    std::int32_t frameWidth = 0;
    bool hasTransparent = false;
    float hotSpotX = 0.0f;
    float hotSpotY = 0.0f;
    float boxLeft = 0.0f;
    float boxTop = 0.0f;
    float boxRight = 0.0f;
    float boxBottom = 0.0f;
};

} // namespace vk
