// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The World's own pseudo-random numbers, 0 to 32 767. The sequence is the
// classic linear congruential one, computed in 32-bit unsigned arithmetic,
// so a seed gives the same game on every platform and compiler.

#include <cstdint>

namespace vk {

class Random {
public:
    static constexpr std::int32_t maxValue = 32767;

    explicit Random(std::uint32_t seed = 1) : state(seed) {}

    void seed(std::uint32_t value) { state = value; }

    std::int32_t next()
    {
        state = state * 1103515245u + 12345u;
        return static_cast<std::int32_t>((state / 65536u) % 32768u);
    }

    // next() mod n, for a positive n.
    std::int32_t below(std::int32_t n) { return next() % n; }

private:
    std::uint32_t state;
};

} // namespace vk
