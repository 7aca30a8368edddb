#pragma once
// Turning the 8-bit picture into true-colour pixels: each index through the
// palette's colour table, each picture pixel a whole square of screen pixels.

#include "graphics/Palette.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vk {

// 0xFFRRGGBB per palette index. Entries 236 to 255 are never shown by the
// palette and come out black.
using ColourTable = std::array<std::uint32_t, 256>;

ColourTable colourTable(const Palette& palette);

// Writes width x height indices as (width x scale) x (height x scale)
// colours; dstStride is the destination row length in pixels.
void expandPicture(const std::uint8_t* src, int width, int height, const ColourTable& colours,
                   std::uint32_t* dst, std::size_t dstStride, int scale);

// The largest whole factor at which a picture fits into the area, at least 1
// (a smaller area shows the picture cut, never blurred).
int wholeScale(double areaWidth, double areaHeight, int pictureWidth, int pictureHeight);

} // namespace vk
