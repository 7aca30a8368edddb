// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/world/DigitPanel.h"

#include "core/engine/Counter.h"
#include "core/sound/SoundEffect.h"

namespace vk {

// Counts the found digits, scores each one and draws all six places with one actor that it moves
// along between stamps.
DigitPanel::DigitPanel(ImageSet* panelFrames, Counter& scoreCounter, SoundEffect& digitTaken, SoundEffect& halfTaken)
    : Actor(panelFrames), score(scoreCounter), digitSound(digitTaken), halfSound(halfTaken)
{
    setPosition(108.0f, 379.0f);
    reset();
}

DigitPanel::~DigitPanel() = default;

void DigitPanel::reset() { digitCount = noneFound; }

void DigitPanel::addDigit()
{
    score.addShown(pointsPerDigit);
    // Counted before the sound is chosen: 20 becomes 21, so 3 % 3 == 0 picks halfSound.
    digitCount += 1;
    (digitsFound() % digitsPerHalf == 0 ? halfSound : digitSound).play();
}

void DigitPanel::draw()
{
    const float homeX = x;
    const float homeY = y;
    std::int32_t f = digitCount - noneFound;
    // Frames 0 and 1 are the narrow places found and not, 2 and 3 the wide
    // third place of each half.
    for (int half = 0; half < 2; ++half) {
        // With two found, f runs 2, 1, 0 and below, lighting two places.
        showFrame(f > 0 ? 0 : 1);
        Actor::draw();
        moveBy(15.0f, 0.0f);
        f -= 1;
        showFrame(f > 0 ? 0 : 1);
        Actor::draw();
        moveBy(19.0f, 0.0f);
        f -= 1;
        showFrame(f > 0 ? 2 : 3);
        Actor::draw();
        moveBy(25.0f, 0.0f);
        f -= 1;
    }
    // Undoes 118 units of moves, which would otherwise add up with every draw.
    setPosition(homeX, homeY);
}

} // namespace vk
