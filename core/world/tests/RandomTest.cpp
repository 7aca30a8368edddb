// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/world/Random.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(Random, FollowsTheClassicSequenceInThirtyTwoBitArithmetic)
{
    // The first values of the C standard's example generator for seeds 1
    // and 0, which any platform reproduces.
    Random one(1);
    EXPECT_EQ(one.next(), 16838);
    EXPECT_EQ(one.next(), 5758);
    EXPECT_EQ(one.next(), 10113);
    Random zero(0);
    EXPECT_EQ(zero.next(), 0);
    EXPECT_EQ(zero.next(), 21468);
}

TEST(Random, StaysInRangeAcrossTheWholeSeedSpace)
{
    Random r(0xFFFFFFFFu);
    for (int i = 0; i < 10000; ++i) {
        const std::int32_t v = r.next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, Random::maxValue);
    }
}

TEST(Random, ReseedingRepeatsTheSequence)
{
    Random a(7);
    const std::int32_t first = a.next();
    a.next();
    a.seed(7);
    EXPECT_EQ(a.next(), first);
}

} // namespace
} // namespace vk
