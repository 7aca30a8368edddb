#pragma once
// The clock of the running program: a monotonic millisecond count that wraps
// at 2^32, and a sleep that waits on the window system's events instead of
// blocking the thread. A key pressed while the game waits for its next tick
// is then in the key state when that tick polls, rather than in the event
// queue until the pass after it; the loop still never spins while it waits.

#include "seams/Clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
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
        // The timer only wakes the wait; it is started again for what is
        // left whenever an event ends the wait before the deadline.
        QTimer wake;
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        for (auto left = deadline - since(); left > std::chrono::nanoseconds::zero(); left = deadline - since()) {
            wake.start(std::chrono::ceil<std::chrono::milliseconds>(left));
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

private:
    static std::chrono::steady_clock::duration since() { return std::chrono::steady_clock::now().time_since_epoch(); }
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
