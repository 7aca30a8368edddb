#pragma once
// The clock of the running program: a monotonic millisecond count that wraps
// at 2^32, and a real sleep (the main loop must never spin while it waits).

#include "seams/Clock.h"

#include <chrono>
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

} // namespace vk
