// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The synthesiser's own noise source: a 32-bit xorshift generator, so that
// noise is the same on every machine and never depends on the C library.

#include <cstdint>

namespace vk::synth {

class Noise {
public:
    // A zero state would stay zero for ever; it is mapped to a fixed one.
    explicit Noise(std::uint32_t seed) : state(seed != 0 ? seed : 0x9E3779B9u) {}

    std::uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }

    // A value in [-1, 1).
    double nextSigned() { return static_cast<double>(next()) / 2147483648.0 - 1.0; }

private:
    std::uint32_t state;
};

} // namespace vk::synth
