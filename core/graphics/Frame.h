#pragma once
// One 8-bit picture with its hot spot, collision box and transparency flag.

#include "graphics/PixelBuffer.h"

#include <cstdint>

namespace vk {

class ByteReader;

// The palette index that is never drawn.
inline constexpr std::uint8_t transparentIndex = 236;

// The tag that starts every packed frame record (its zero byte included).
inline constexpr char packedRecordTag[] = "qmx/rle";

class Frame : public PixelBuffer {
public:
    // A default 16 x 16 frame: every pixel 0, opaque, full box.
    Frame();
    ~Frame() override;

    // A new owned block of width x height bytes, all 0; hot spot at the
    // centre; box recomputed. The transparency flag is left as it was.
    void resize(std::int32_t newWidth, std::int32_t newHeight);

    // Reads one packed record at the reader's position. A bad tag leaves the
    // frame and the reader unchanged. A damaged record (one that ends before
    // its pixels, or claims more pixels than its remaining bytes could hold)
    // also leaves the frame unchanged, and moves the reader to the end of its
    // data so that every later record of the container is refused as well,
    // just as after a bad tag. Either way the result is false.
    bool readRecord(ByteReader& reader);

    // Takes a copy of width x height pixels: resizes, sets the transparency
    // flag from them and recomputes the box.
    void assignPixels(std::int32_t newWidth, std::int32_t newHeight, const std::uint8_t* source);

    void computeBox();

private:
    // The block, sizes and hot spot; contents and box left to the caller.
    void allocate(std::int32_t newWidth, std::int32_t newHeight);

public:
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
