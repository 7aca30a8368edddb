#pragma once
// The clock of the running program: a monotonic millisecond count that wraps
// at 2^32, and a real sleep (the main loop must never spin while it waits).

#include "seams/Clock.h"

#include <chrono>
#include <optional>
#include <thread>

namespace vk {

class SystemClock final : public Clock {
public:
    std::uint32_t now() override
    {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }
    void sleep(std::uint32_t milliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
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
