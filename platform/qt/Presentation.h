// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turning the 8-bit picture into true-colour pixels: each index through the
// palette's colour table, each picture pixel a whole square of screen pixels.

#include "core/graphics/ColourModes.h"
#include "core/graphics/Palette.h"
#include "core/graphics/PixelRect.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vk {

// 0xFFRRGGBB per palette index. Entries 236 to 255 are never shown by the
// palette and come out black.
using ColourTable = std::array<std::uint32_t, 256>;

ColourTable colourTable(const Palette& palette, ColourMode mode = ColourMode::Game);

// Writes width x height indices as (width x scale) x (height x scale)
// colours; dstStride is the destination row length in pixels.
void expandPicture(const std::uint8_t* src, int width, int height, const ColourTable& colours, std::uint32_t* dst,
                   std::size_t dstStride, int scale);
// The same for a part of a picture whose rows are srcStride indices long.
void expandPicture(const std::uint8_t* src, std::size_t srcStride, int width, int height, const ColourTable& colours,
                   std::uint32_t* dst, std::size_t dstStride, int scale);

// The smallest rectangle holding every pixel where two pictures differ,
// within `area` of them; empty when they are the same there. Rows are
// `width` pixels long.
PixelRect changedBox(const std::uint8_t* a, const std::uint8_t* b, int width, PixelRect area);
// The same over the whole of two width x height pictures.
PixelRect changedBox(const std::uint8_t* a, const std::uint8_t* b, int width, int height);

// The largest whole factor at which a picture fits into the area, at least 1
// (a smaller area shows the picture cut, never blurred).
int wholeScale(double areaWidth, double areaHeight, int pictureWidth, int pictureHeight);

// How the picture fills an area when it may be smoothed: drawn at a whole
// factor first (preScale, the next factor above the fit, so that every
// picture pixel is a sharp square), then scaled down once, smoothly, to
// width x height, the largest size of the picture's shape that fits. Edges
// blur over at most one screen pixel, never more. An area that holds the
// picture at a whole factor, or not even once, gives that whole factor and
// no smoothing.
struct SharpFill {
    int preScale = 1;
    int width = 0;
    int height = 0;
    bool smoothed = false;
};
SharpFill sharpFill(double areaWidth, double areaHeight, int pictureWidth, int pictureHeight);

} // namespace vk
