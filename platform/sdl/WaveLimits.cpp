// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/WaveLimits.h"

namespace vk {

// Tests the header fields one by one and then the length, returning the reason for the first
// failure, or an empty string when none fails. Nothing is converted or allocated for the samples
// here.
std::string waveRefusal(const WaveFormat& format, std::size_t sampleBytes)
{
    if (format.formatTag != 1)
        return "not PCM (format " + std::to_string(format.formatTag) + ")";
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return std::to_string(format.bitsPerSample) + " bits per sample (8 or 16 are played)";
    if (format.channels != 1 && format.channels != 2)
        return std::to_string(format.channels) + " channels (1 or 2 are played)";
    if (format.samplesPerSecond < WaveLimits::lowestRate || format.samplesPerSecond > WaveLimits::highestRate)
        return "a rate of " + std::to_string(format.samplesPerSecond) + " Hz (" +
            std::to_string(WaveLimits::lowestRate) + " to " + std::to_string(WaveLimits::highestRate) +
            " Hz are played)";
    // With 1 or 2 channels of 8 or 16 bits left by now, frameBytes is 1 to 4, so the division
    // below never divides by zero.
    const std::uint64_t frameBytes = std::uint64_t{format.channels} * (format.bitsPerSample / 8u);
    const std::uint64_t frames = sampleBytes / frameBytes;
    // At 2000 Hz, 120000 frames pass and 120001 are refused.
    if (frames > std::uint64_t{WaveLimits::longestSeconds} * format.samplesPerSecond)
        return "longer than " + std::to_string(WaveLimits::longestSeconds) + " seconds";
    return {};
}

} // namespace vk
