// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window sizes for a chosen scale. The picture is shown at a whole factor of
// device pixels; on a display scaled by a fraction (125 %, 150 %) the window
// is sized in device pixels, so that the picture fills it instead of sitting
// at a smaller factor inside a black frame. Which factors fit a screen, and
// the factor a window starts at, are worked out here without a window.

#include <vector>

namespace vk {

// Device pixels per picture pixel for the scale chosen (1, 2, ...) on a
// display with this many device pixels per window-system pixel: the scale as
// the display would show it, to the nearest whole factor, at least 1.
int deviceFactor(int scale, double deviceRatio);

// The length in window-system pixels that holds `pictureLength` picture
// pixels at `factor` device pixels each: never a device pixel too short.
int windowLength(int pictureLength, int factor, double deviceRatio);

// Where a window is to fit, in window-system pixels: the free area of its
// screen, and what the window adds around the picture (menu bar, frame).
struct ScaleRoom {
    int width = 0;
    int height = 0;
    int aroundWidth = 0;
    int aroundHeight = 0;
    double deviceRatio = 1;
};

// Whether the window with the picture at `factor` device pixels fits.
bool factorFits(int factor, const ScaleRoom& room);
// Every factor from 1 to `most` that fits, in order; 1 even when it does
// not, as the smallest window there is.
std::vector<int> fittingFactors(const ScaleRoom& room, int most);

// The largest scale (as --scale counts, in window-system pixels) up to
// `most` whose window fits; 1 when none does.
int largestFittingScale(const ScaleRoom& room, int most);

struct StartScale {
    int factor = 1;
    // The scale asked for on the command line does not fit: it is used as
    // asked, and the player is told the largest that fits.
    bool askedDoesNotFit = false;
    int largestFittingScale = 1;
};

// The factor a window starts at: the command line's scale (above 0) as
// asked; else the remembered factor (above 0), or the plain scale 1, each
// falling back to the largest factor that fits when it does not.
StartScale startScale(int commandLineScale, int rememberedFactor, const ScaleRoom& room, int mostScale, int mostFactor);

} // namespace vk
