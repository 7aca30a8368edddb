// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/WindowScale.h"

#include <algorithm>
#include <cmath>

namespace vk {

int deviceFactor(int scale, double deviceRatio)
{
    if (!(deviceRatio > 0))
        deviceRatio = 1;
    return std::max(1, static_cast<int>(std::lround(std::max(1, scale) * deviceRatio)));
}

int windowLength(int pictureLength, int factor, double deviceRatio)
{
    if (!(deviceRatio > 0))
        deviceRatio = 1;
    // A hair below the exact quotient still rounds down, so that exact
    // ratios (1, 2) do not gain a pixel from floating-point noise.
    return static_cast<int>(std::ceil(pictureLength * factor / deviceRatio - 1e-6));
}

} // namespace vk
