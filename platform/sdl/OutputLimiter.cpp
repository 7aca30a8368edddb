// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/OutputLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vk {

namespace {

// How long the gain takes to come most of the way back after a peak: long
// enough not to follow single waves, short enough that a sound after a loud
// pair is not held down.
constexpr double releaseSeconds = 0.08;

// From this gain up, rounding a sample that is under the ceiling gives the
// sample at full level exactly: its shortfall, (1 - gain) * ceiling, stays
// under a quarter of a step. The gain comes back towards 1 without ever
// reaching it after a peak, so "exactly 1" would rarely hold.
constexpr double wholeGain = 1.0 - 0.25 / OutputLimiter::ceiling;

} // namespace

OutputLimiter::OutputLimiter(int samplesPerSecond)
    : release(1.0 - std::exp(-1.0 / (releaseSeconds * std::max(samplesPerSecond, 1))))
{}

std::int16_t OutputLimiter::withHeadroom(std::int32_t sample)
{
    // Rounded to the nearest step, so that silence stays exactly silent.
    const std::int32_t half = headroom / 2;
    const std::int32_t scaled = sample >= 0 ? (sample + half) / headroom : -((-sample + half) / headroom);
    return static_cast<std::int16_t>(scaled);
}

void OutputLimiter::process(std::span<std::int16_t> samples, int channels)
{
    if (channels <= 0)
        return;
    const auto width = static_cast<std::size_t>(channels);
    for (std::size_t at = 0; at + width <= samples.size(); at += width) {
        std::int32_t peak = 0;
        for (std::size_t c = 0; c < width; ++c)
            peak = std::max(peak, std::abs(std::int32_t{samples[at + c]}) * headroom);
        const double allowed = peak > ceiling ? static_cast<double>(ceiling) / peak : 1.0;
        currentGain = std::min(allowed, currentGain + (1.0 - currentGain) * release);
        if (peak <= ceiling && currentGain >= wholeGain) {
            // The usual frame (silence included), without a rounding per
            // sample: the audio thread runs this 44 100 times a second.
            for (std::size_t c = 0; c < width; ++c)
                samples[at + c] = static_cast<std::int16_t>(samples[at + c] * headroom);
            continue;
        }
        const double factor = currentGain * headroom;
        for (std::size_t c = 0; c < width; ++c) {
            const double out = std::round(samples[at + c] * factor);
            samples[at + c] = static_cast<std::int16_t>(std::clamp(out, -double{ceiling}, double{ceiling}));
        }
    }
}

} // namespace vk
