// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Counter that draws the number it stands for (value - 1, never below 0)
// as a row of digit frames.

#include "core/engine/Counter.h"

#include <cstdint>

namespace vk {

class ImageSet;
class Surface;

class NumberDisplay : public Counter {
public:
    static constexpr std::int32_t alignCentre = 0;
    static constexpr std::int32_t alignStart = 1;
    static constexpr std::int32_t alignEnd = 2;

    // A counter only: it never draws.
    NumberDisplay();
    // Digits are frames 0 to 9 of the set; neither pointer is owned.
    NumberDisplay(ImageSet* digits, Surface* drawInto);
    ~NumberDisplay() override;

    void draw() override;

    // Added to the digit width to get the distance between digits; may be
    // negative, then later digits cover earlier ones.
    std::int32_t spacing = 0;
    // alignCentre, alignStart (the default; also any other value) or alignEnd
    // relative to ix.
    std::int32_t alignment = alignStart;
    ImageSet* digitSet = nullptr;
    Surface* target = nullptr;
};

} // namespace vk
