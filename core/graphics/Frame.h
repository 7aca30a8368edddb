// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One 8-bit picture with its hot spot, collision box and transparency flag.

#include "core/graphics/PixelBuffer.h"
#include "core/graphics/PixelRect.h"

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

    // Recomputes the box, and whether any pixel is visible, from the pixels
    // and the transparency flag. Whoever writes pixels directly calls it.
    void computeBox();

private:
    // The block, sizes and hot spot; contents and box left to the caller.
    void allocate(std::int32_t newWidth, std::int32_t newHeight);
    // Sizes and hot spot for a block of newWidth x newHeight.
    void setSizes(std::int32_t newWidth, std::int32_t newHeight);
    // Takes ownership of a filled block (allocated with new[]) and derives
    // the transparency flag and box from it.
    void adopt(std::int32_t newWidth, std::int32_t newHeight, std::uint8_t* block);

public:
    std::int32_t frameHeight = 0;
    std::int32_t frameWidth = 0;
    bool hasTransparent = false;
    // No pixel but 236: drawing it changes nothing, so blit skips it (the
    // board's floor cells are such frames, drawn a hundred times a tick).
    // Set by computeBox; false, "draw it", until the pixels are known.
    bool allTransparent = false;
    // Different for every frame and each time computeBox runs, so that a
    // picture that is drawn again only where it changed can tell these
    // pixels from any it drew before, even from a frame at the same address.
    std::uint64_t pixelsStamp = 0;
    // The smallest rectangle, in the frame's own pixels, outside which all
    // are 236: a blit needs to go over no more. Set by computeBox; empty when
    // nothing shows. Unlike the box below, no one moves it for collisions.
    PixelRect visibleArea;
    float hotSpotX = 0.0f;
    float hotSpotY = 0.0f;
    float boxLeft = 0.0f;
    float boxTop = 0.0f;
    float boxRight = 0.0f;
    float boxBottom = 0.0f;
};

} // namespace vk
