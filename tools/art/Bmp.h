#pragma once
// Palette bitmaps: 8-bit uncompressed BMP files with a 256-entry colour
// table, which the game reads for their colour table only.

#include "Colours.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vk::art {

// The file bytes of a width x height bitmap whose pixels show the first
// `swatches` colours in order, row after row, so that the picture is a
// swatch of the palette it carries.
std::vector<std::uint8_t> paletteBitmap(const std::array<Rgb, 256>& colours, int width, int height,
                                        int swatches);

} // namespace vk::art
