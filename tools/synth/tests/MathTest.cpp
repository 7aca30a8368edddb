// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/synth/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vk::synth {
namespace {

// The synthesiser's own functions must agree with the C library's closely;
// they exist only to be bit-for-bit the same everywhere.
TEST(MathTest, SineOverManyTurns)
{
    for (double turns = -3.0; turns <= 3.0; turns += 0.0137)
        EXPECT_NEAR(sineTurns(turns), std::sin(2.0 * pi * turns), 1e-11) << turns;
    EXPECT_EQ(sineTurns(0.0), 0.0);
    EXPECT_NEAR(sineTurns(0.25), 1.0, 1e-15);
    EXPECT_NEAR(sineTurns(1000.75), -1.0, 1e-12);
}

TEST(MathTest, PowersAndLogarithms)
{
    for (double x = -20.0; x <= 20.0; x += 0.173) {
        EXPECT_NEAR(exp2(x) / std::exp2(x), 1.0, 1e-13) << x;
        EXPECT_NEAR(exp(x / 4.0) / std::exp(x / 4.0), 1.0, 1e-13) << x;
    }
    EXPECT_EQ(exp2(3.0), 8.0);
    for (double x = 1e-6; x < 1e6; x *= 1.37)
        EXPECT_NEAR(log2(x), std::log2(x), 1e-12) << x;
    EXPECT_EQ(log2(1.0), 0.0);
    EXPECT_NEAR(log2(0.5), -1.0, 1e-15);
}

} // namespace
} // namespace vk::synth
