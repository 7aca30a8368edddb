// SPDX-License-Identifier: GPL-3.0-or-later
// The program's clock: its sleep waits on the window system's events, so it
// must neither end early when events come nor leave them waiting.

#include "app/shell/SystemClock.h"

#include "platform/qt/testing/QtTestApp.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>

namespace vk {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

TEST(SystemClock, SleepHandlesEventsAndLastsWhatWasAsked)
{
    testing::qtTestApp();
    SystemClock clock;
    for (const std::uint32_t asked : {1u, 7u, 30u}) {
        SCOPED_TRACE(asked);
        int handled = 0;
        QMetaObject::invokeMethod(
            &testing::qtTestApp(), [&handled] { ++handled; }, Qt::QueuedConnection);
        const auto start = steady_clock::now();
        clock.sleep(asked);
        EXPECT_GE(steady_clock::now() - start, milliseconds(asked));
        EXPECT_EQ(handled, 1) << "an event waiting at the start of a sleep is handled in it";
    }
}

TEST(SystemClock, EventsDuringASleepDoNotShortenIt)
{
    testing::qtTestApp();
    SystemClock clock;
    int ticks = 0;
    QTimer often;
    QObject::connect(&often, &QTimer::timeout, [&ticks] { ++ticks; });
    often.start(milliseconds(2));
    for (int round = 0; round < 3; ++round) {
        const auto start = steady_clock::now();
        clock.sleep(25);
        EXPECT_GE(steady_clock::now() - start, milliseconds(25));
    }
    EXPECT_GT(ticks, 3) << "the other timer's events were handled while the clock slept";
}

} // namespace
} // namespace vk
