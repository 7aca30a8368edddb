// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The waves the SDL output converts: checked before anything is allocated,
// because SDL's resampler trusts the rate it is given. A rate of 1 or 2 Hz
// makes it write past its own buffer, other low rates turn a few kilobytes
// into a gigabyte, and rates in the megahertz make it allocate with a
// negative size.

#include "core/seams/AudioBackend.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vk {

struct WaveLimits {
    // Telephone sound is 8 000 Hz and studio sound 192 000 Hz; the game's
    // own waves are 11 025 and 16 000 Hz.
    static constexpr std::uint32_t lowestRate = 2000;
    static constexpr std::uint32_t highestRate = 192000;
    // The game's effects last a second or two.
    static constexpr std::uint32_t longestSeconds = 60;
};

// Why the samples cannot be converted (an unknown encoding, a rate outside
// the limits, too long a sound), or empty when they can.
std::string waveRefusal(const WaveFormat& format, std::size_t sampleBytes);

} // namespace vk
