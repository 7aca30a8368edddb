// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/auth/RateLimiter.h"

#include <gtest/gtest.h>

namespace vk::portal {
namespace {

TEST(RateLimiter, AllowanceThenWaitUntilTheOldestEventLeavesTheWindow)
{
    RateLimiter limiter(3, 1000);
    EXPECT_EQ(limiter.waitFor("anna", 0), 0);
    limiter.record("anna", 0);
    limiter.record("anna", 100);
    EXPECT_EQ(limiter.waitFor("anna", 150), 0);
    limiter.record("anna", 200);
    // Events at 0, 100 and 200 fill the allowance of three, so the wait lasts until the oldest has
    // aged 1000: 0 + 1000 - 250 = 750.
    EXPECT_EQ(limiter.waitFor("anna", 250), 750);
    EXPECT_EQ(limiter.waitFor("bertil", 250), 0) << "keys are counted apart";
    EXPECT_EQ(limiter.waitFor("anna", 999), 1);
    EXPECT_EQ(limiter.waitFor("anna", 1000), 0) << "the first event has left the window";
    limiter.record("anna", 1000);
    // The window now holds 100, 200 and 1000, so the wait is reckoned from 100: 100 + 1000 - 1000
    // = 100.
    EXPECT_EQ(limiter.waitFor("anna", 1000), 100);
}

TEST(RateLimiter, ForgetClearsAKey)
{
    RateLimiter limiter(1, 1000);
    limiter.record("anna", 0);
    EXPECT_GT(limiter.waitFor("anna", 10), 0);
    limiter.forget("anna");
    EXPECT_EQ(limiter.waitFor("anna", 10), 0);
}

TEST(RateLimiter, TableStaysBoundedAndKeepsTheKeysSeenLast)
{
    // The window outlasts all 1000 records, so no key expires here and the bound of 100 keys alone
    // has to shrink the table.
    RateLimiter limiter(1, 1000000, 100);
    for (int i = 0; i < 1000; ++i)
        limiter.record("spray" + std::to_string(i), i);
    EXPECT_LE(limiter.keyCount(), 100u);
    EXPECT_GT(limiter.waitFor("spray999", 1000), 0) << "the newest key is still counted";
}

TEST(RateLimiter, ExpiredKeysAreDroppedBeforeLiveOnes)
{
    // Room for two keys, so the third record forces one out.
    RateLimiter limiter(1, 100, 2);
    limiter.record("old", 0);
    limiter.record("live", 500);
    limiter.record("new", 550); // "old" has expired: it goes, "live" stays
    EXPECT_GT(limiter.waitFor("live", 560), 0);
    EXPECT_GT(limiter.waitFor("new", 560), 0);
}

} // namespace
} // namespace vk::portal
