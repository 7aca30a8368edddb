// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/NumberDisplay.h"

#include "core/graphics/Frame.h"
#include "core/graphics/ImageSet.h"
#include "core/graphics/Surface.h"

#include <array>
#include <cstddef>

namespace vk {

// Draws a counter's number by splitting it into decimal digits, placing the row relative to ix,
// and selecting and blitting one frame per digit. The selection is made in the image set itself,
// so a draw leaves the set on the last digit it selected.
NumberDisplay::NumberDisplay() = default;

NumberDisplay::NumberDisplay(ImageSet* digits, Surface* drawInto) : digitSet(digits), target(drawInto) {}

NumberDisplay::~NumberDisplay() = default;

void NumberDisplay::draw()
{
    if (target == nullptr || digitSet == nullptr || digitSet->frameCount() == 0) {
        return;
    }
    std::int32_t shown = value > 0 ? value - 1 : 0;

    // At most ten decimal digits; filled from the right, nothing allocated.
    std::array<std::int32_t, 10> digits{};
    std::int32_t length = 0;
    // The body runs before the test so that 0 still yields one digit. A value of 43 shows 42: the
    // 2 goes into slot 9, the 4 into slot 8, and length ends at 2.
    do {
        digits[digits.size() - 1 - static_cast<std::size_t>(length)] = shown % 10;
        shown /= 10;
        ++length;
    } while (shown > 0);

    // The step comes from whichever digit is current before any is selected.
    const Frame* before = digitSet->currentFrame;
    const std::int32_t stepWidth = (before != nullptr ? before->width : 0) + spacing;
    std::int32_t left = ix;
    if (alignment == alignCentre) {
        // With ix 100, a step of 10 and three digits, the row starts at 85 when centred and at 70
        // when end-aligned.
        left = ix - (stepWidth * length) / 2;
    } else if (alignment == alignEnd) {
        left = ix - stepWidth * length;
    }
    for (std::size_t k = digits.size() - static_cast<std::size_t>(length); k < digits.size(); ++k) {
        digitSet->select(digits[k]);
        if (digitSet->currentFrame != nullptr) {
            target->blit(*digitSet->currentFrame, left, iy, this);
        }
        // Moves on even when no frame was drawn, so later digits keep their places.
        left += stepWidth;
    }
}

} // namespace vk
