// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window sizes for a chosen scale. The picture is shown at a whole factor of
// device pixels; on a display scaled by a fraction (125 %, 150 %) the window
// is sized in device pixels, so that the picture fills it instead of sitting
// at a smaller factor inside a black frame.

namespace vk {

// Device pixels per picture pixel for the scale chosen (1, 2, ...) on a
// display with this many device pixels per window-system pixel: the scale as
// the display would show it, to the nearest whole factor, at least 1.
int deviceFactor(int scale, double deviceRatio);

// The length in window-system pixels that holds `pictureLength` picture
// pixels at `factor` device pixels each: never a device pixel too short.
int windowLength(int pictureLength, int factor, double deviceRatio);

} // namespace vk
