// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clock of the running program: a monotonic millisecond count that wraps
// at 2^32, and a sleep that waits on the window system's events instead of
// blocking the thread. A key pressed while the game waits for its next tick
// is then in the key state when that tick polls, rather than in the event
// queue until the pass after it; the loop still never spins while it waits.

#include "core/seams/Clock.h"

#include "platform/qt/EventLoopPasses.h"

#include <QBasicTimer>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace vk {

class SystemClock final : public Clock {
public:
    std::uint32_t now() override
    {
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since()).count());
    }
    void sleep(std::uint32_t milliseconds) override
    {
        if (QCoreApplication::instance() == nullptr) {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            return;
        }
        const auto deadline = since() + std::chrono::milliseconds(milliseconds);
        // One timer for every sleep, started once a sleep: it only wakes the
        // wait, and an event that ends the wait before the deadline leaves it
        // running for the next one. Rounded up, it never wakes the wait early.
        if (!wake)
            wake = std::make_unique<WakeUp>();
        for (auto left = deadline - since(); left > std::chrono::nanoseconds::zero(); left = deadline - since()) {
            if (!wake->timer.isActive())
                wake->timer.start(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()),
                                  Qt::PreciseTimer, wake.get());
            EventLoopPasses::run(QEventLoop::WaitForMoreEvents);
        }
        // Events handled past the deadline: the timer would only wake a
        // later wait for nothing.
        wake->timer.stop();
    }

private:
    static std::chrono::steady_clock::duration since() { return std::chrono::steady_clock::now().time_since_epoch(); }

    // The wait's wake-up: a bare timer event, taken without a signal.
    class WakeUp final : public QObject {
    public:
        bool event(QEvent* event) override
        {
            if (event->type() != QEvent::Timer)
                return QObject::event(event);
            timer.stop();
            return true;
        }
        QBasicTimer timer;
    };
    std::unique_ptr<WakeUp> wake;
};

// The system clock, moved so that the reading after startAt is the one
// asked for: the first World seeds its random numbers from its first
// reading, so a given seed lays out the same game as the headless runner's.
// Only differences of readings matter elsewhere, and they are the system's.
class SeedableClock final : public Clock {
public:
    void startAt(std::uint32_t reading) { pending = reading; }
    std::uint32_t now() override
    {
        const std::uint32_t real = system.now();
        if (pending) {
            offset = *pending - real;
            pending.reset();
        }
        return real + offset;
    }
    void sleep(std::uint32_t milliseconds) override { system.sleep(milliseconds); }

private:
    SystemClock system;
    std::optional<std::uint32_t> pending;
    std::uint32_t offset = 0;
};

} // namespace vk
