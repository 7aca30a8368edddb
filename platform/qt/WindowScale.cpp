// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/WindowScale.h"

#include "core/graphics/Screen.h"

#include <algorithm>
#include <cmath>

namespace vk {

namespace {
double sensible(double deviceRatio) { return deviceRatio > 0 ? deviceRatio : 1; }
} // namespace

int deviceFactor(int scale, double deviceRatio)
{
    return std::max(1, static_cast<int>(std::lround(std::max(1, scale) * sensible(deviceRatio))));
}

int windowLength(int pictureLength, int factor, double deviceRatio)
{
    // A hair below the exact quotient still rounds down, so that exact
    // ratios (1, 2) do not gain a pixel from floating-point noise.
    return static_cast<int>(std::ceil(pictureLength * factor / sensible(deviceRatio) - 1e-6));
}

bool factorFits(int factor, const ScaleRoom& room)
{
    const int width = windowLength(Screen::screenWidth, factor, room.deviceRatio) + room.aroundWidth;
    const int height = windowLength(Screen::screenHeight, factor, room.deviceRatio) + room.aroundHeight;
    return width <= room.width && height <= room.height;
}

std::vector<int> fittingFactors(const ScaleRoom& room, int most)
{
    std::vector<int> factors{1};
    for (int factor = 2; factor <= most; ++factor)
        if (factorFits(factor, room))
            factors.push_back(factor);
    return factors;
}

int largestFittingScale(const ScaleRoom& room, int most)
{
    for (int scale = most; scale > 1; --scale)
        if (factorFits(deviceFactor(scale, room.deviceRatio), room))
            return scale;
    return 1;
}

StartScale startScale(int commandLineScale, int rememberedFactor, const ScaleRoom& room, int mostScale, int mostFactor)
{
    StartScale start;
    start.largestFittingScale = largestFittingScale(room, mostScale);
    if (commandLineScale > 0) {
        start.factor = deviceFactor(commandLineScale, room.deviceRatio);
        start.askedDoesNotFit = !factorFits(start.factor, room);
        return start;
    }
    const int wanted = rememberedFactor > 0 ? rememberedFactor : deviceFactor(1, room.deviceRatio);
    if (factorFits(wanted, room)) {
        start.factor = wanted;
        return start;
    }
    // The screen is smaller than it was (another monitor, a lower
    // resolution): the window that fits rather than one off its bottom.
    const std::vector<int> fitting = fittingFactors(room, std::min(wanted, mostFactor));
    start.factor = fitting.back();
    return start;
}

} // namespace vk
