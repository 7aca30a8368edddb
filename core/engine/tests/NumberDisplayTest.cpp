// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/NumberDisplay.h"

#include "core/engine/tests/EngineFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vk {
namespace {

using testing::ScreenTarget;

// Digit frames 16 x 18 in colours 100 to 109, so a pixel tells which digit is there.
class NumberDisplayTest : public ::testing::Test {
protected:
    std::unique_ptr<ImageSet> digits = testing::solidSet(10, 16, 18, 100);
    ScreenTarget target;

    // The digits seen along row y, one per `stepWidth` pixels from x.
    std::string readDigits(std::int32_t x, std::int32_t y, std::int32_t count, std::int32_t stepWidth) const
    {
        // The target is cleared to 0, so a dot marks a place where no digit was drawn.
        std::string text;
        for (std::int32_t k = 0; k < count; ++k) {
            const std::uint8_t pixel = target.at(x + k * stepWidth, y);
            text += pixel >= 100 && pixel <= 109 ? static_cast<char>('0' + (pixel - 100)) : '.';
        }
        return text;
    }
};

TEST_F(NumberDisplayTest, ScoreDisplayEndsAtItsPosition)
{
    NumberDisplay score(digits.get(), &target.screen);
    score.alignment = NumberDisplay::alignEnd;
    // The step is 16 + 1 = 17 and the gap after the last digit counts as part of the width. One
    // digit thus starts at 210 - 17 = 193 and covers 193 to 208.
    score.spacing = 1;
    score.setPosition(210.0f, 331.0f);
    score.draw();
    EXPECT_EQ(readDigits(193, 331, 1, 17), "0");
    EXPECT_EQ(target.at(192, 331), 0);
    EXPECT_EQ(target.at(209, 331), 0); // the digit ends at 208

    // The display shows one less than its value. Four digits start at 210 - 4 * 17 = 142, and the
    // last lands on 193, over the 0 drawn before.
    score.set(1235);
    score.draw();
    EXPECT_EQ(readDigits(142, 331, 4, 17), "1234");
    EXPECT_EQ(target.at(141, 331), 0);
}

TEST_F(NumberDisplayTest, ValuesAtOrBelowOneShowZero)
{
    // INT32_MIN is here because taking one from it would overflow.
    for (std::int32_t value : {1, 0, -5, INT32_MIN}) {
        ScreenTarget clean;
        NumberDisplay display(digits.get(), &clean.screen);
        display.set(value);
        display.setPosition(50.0f, 10.0f);
        display.draw();
        // Colour 100 is digit 0, and a blank pixel at 50 + 16 proves that no second digit follows.
        EXPECT_EQ(clean.at(50, 10), 100) << value;
        EXPECT_EQ(clean.at(66, 10), 0) << value;
    }
}

TEST_F(NumberDisplayTest, AlignmentPlacesTheFirstDigit)
{
    struct Case {
        std::int32_t alignment;
        std::int32_t value;
        std::int32_t spacing;
        // The left edge of the first digit when the display stands at x = 100. For example, 43
        // shows 42, which is 32 pixels wide, so centred it starts at 100 - 16 = 84.
        std::int32_t firstX;
    };
    const Case cases[] = {
        {NumberDisplay::alignCentre, 43, 0, 84},                     // two digits about 100
        {NumberDisplay::alignCentre, 124, 0, 76},                    // three: 48 / 2
        {NumberDisplay::alignCentre, 124, -1, 78},                   // 45 / 2 truncates
        {NumberDisplay::alignStart, 124, 0, 100},  {7, 124, 0, 100}, // unknown: as start
        {NumberDisplay::alignEnd, 4, -10, 94},                       // the tries display: 3 at x - 6
    };
    for (const Case& c : cases) {
        ScreenTarget clean;
        NumberDisplay display(digits.get(), &clean.screen);
        display.alignment = c.alignment;
        display.spacing = c.spacing;
        display.set(c.value);
        display.setPosition(100.0f, 20.0f);
        display.draw();
        // A blank pixel just left of firstX and a digit colour on it pin the edge to the exact
        // pixel.
        EXPECT_EQ(clean.at(c.firstX - 1, 20), 0) << c.alignment << " " << c.value;
        EXPECT_GE(clean.at(c.firstX, 20), 100) << c.alignment << " " << c.value;
    }
}

TEST_F(NumberDisplayTest, NegativeSpacingOverlapsWithTheLaterDigitOnTop)
{
    NumberDisplay tries(digits.get(), &target.screen);
    tries.spacing = -10; // a step of 6
    tries.set(124);      // shows 123
    tries.setPosition(10.0f, 0.0f);
    tries.draw();
    // The digits start at 10, 16 and 22. The first covers 10 to 25, so x = 16 reads 2 only if the
    // later digit was drawn over it.
    EXPECT_EQ(readDigits(10, 0, 3, 6), "123");
    EXPECT_EQ(target.at(37, 0), 103); // the last digit is whole
    EXPECT_EQ(target.at(38, 0), 0);
}

TEST_F(NumberDisplayTest, TheStepComesFromTheCurrentFrameBeforeDrawing)
{
    // A wide frame current before the draw sets the step for every digit.
    auto set = testing::solidSet(10, 16, 18, 100);
    // Nothing is selected after this, so the test depends on the added frame being the current
    // one.
    set->add(testing::solidFrame(30, 18, 200));
    NumberDisplay display(set.get(), &target.screen);
    display.set(12); // shows 11
    display.draw();
    EXPECT_EQ(target.at(0, 0), 101);
    EXPECT_EQ(target.at(16, 0), 0);
    // With a step of 30 the second digit starts here, although each digit frame is only 16 wide.
    EXPECT_EQ(target.at(30, 0), 101);
}

TEST_F(NumberDisplayTest, DrawsNothingWithoutTargetOrDigits)
{
    // It has neither a set nor a surface, so draw() must return without touching either.
    NumberDisplay counterOnly;
    counterOnly.set(50);
    counterOnly.setPosition(0.0f, 0.0f);
    counterOnly.draw();
    ImageSet empty;
    NumberDisplay noDigits(&empty, &target.screen);
    noDigits.setPosition(0.0f, 0.0f);
    noDigits.draw();
    EXPECT_EQ(target.at(0, 0), 0);
    // get() gives back the value as it was set, not the one less that would be shown.
    EXPECT_EQ(counterOnly.get(), 50);
}

} // namespace
} // namespace vk
