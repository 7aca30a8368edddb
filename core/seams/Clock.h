// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clock seam: milliseconds in unsigned 32-bit arithmetic (the reading may
// wrap past 2^32) and a way to wait. The desktop program backs it with the
// system clock; tests and the headless runner with a virtual clock.

#include <cstdint>

namespace vk {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t now() = 0;
    virtual void sleep(std::uint32_t milliseconds) = 0;
};

// A clock that only moves when told to: sleeping advances it at once.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::uint32_t start = 0) : reading(start) {}
    std::uint32_t now() override { return reading; }
    void sleep(std::uint32_t milliseconds) override { reading += milliseconds; }
    void advance(std::uint32_t milliseconds) { reading += milliseconds; }
    void set(std::uint32_t value) { reading = value; }

private:
    std::uint32_t reading;
};

} // namespace vk
