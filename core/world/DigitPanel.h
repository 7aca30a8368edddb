// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The six places of the number below the board, lit one by one as the
// player takes digits. Held and drawn by the World, in no list.

#include "core/engine/Actor.h"

#include <cstdint>

namespace vk {

class Counter;
class ImageSet;
class SoundEffect;

class DigitPanel : public Actor {
public:
    static constexpr std::int32_t noneFound = 18;
    static constexpr std::int32_t allFound = 24;
    static constexpr std::int32_t pointsPerDigit = 5;
    // 447 and 447.
    static constexpr std::int32_t digitsPerHalf = 3;

    // `digitTaken` sounds for a digit, `halfTaken` instead for the third and
    // the sixth.
    DigitPanel(ImageSet* panelFrames, Counter& score, SoundEffect& digitTaken, SoundEffect& halfTaken);
    ~DigitPanel() override;

    // No digit found.
    void reset();
    // 5 points; the third and sixth digit, completing a half, sound apart.
    void addDigit();
    bool isComplete() const { return digitCount == allFound; }
    std::int32_t digitsFound() const { return digitCount - noneFound; }

    void draw() override;

    std::int32_t digitCount = noneFound;

private:
    Counter& score;
    SoundEffect& digitSound;
    SoundEffect& halfSound;
};

} // namespace vk
