// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared helpers of the screen pictures.

#include "tools/art/Canvas.h"
#include "tools/art/Colours.h"
#include "tools/art/Font.h"

#include <cstdint>
#include <string>

namespace vk::art {

unsigned pixelHash(int x, int y, int salt);

// A bevelled rectangle: raised (light top-left) or sunk (dark top-left),
// filled with `inside`.
void bevel(Canvas& c, int x, int y, int w, int h, std::uint8_t light, std::uint8_t dark, std::uint8_t inside,
           bool sunk);

// Lettering with a two-band fill from `ramp` (top shade `top`, bottom shade
// `bottom`), an ink outline and a drop shadow.
TextStyle shinyText(const ColourTable& c, const std::string& ramp, int top, int bottom, int scale, int outline,
                    int shadow);

} // namespace vk::art

namespace vk::art {

// Rounded shading of a flat shape: every drawn pixel of `shape` becomes
// `body`, those within `rim` pixels of its top-left edge `light` and those
// within `rim` of its bottom-right edge `shade`, so that ellipses and
// capsules read as solid, lit from the top left.
void shadeShape(Canvas& shape, std::uint8_t body, std::uint8_t light, std::uint8_t shade, int rim = 2);

} // namespace vk::art
