// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the sum of the sounds playing at once from clipping. The mixer adds
// the channels into 16-bit samples and cuts whatever overflows, so two
// full-scale sounds together (two ghosts appearing) turn into a harsh
// square. Each sound is therefore converted with headroom, quietened by
// `headroom`, so that that many full-scale sounds still add up without
// overflowing; after the mix the limiter brings the sum back up and lowers
// its gain wherever it would pass the ceiling, at once (nothing ever goes
// over) and back again slowly (no pumping on every wave). A sound alone
// comes out at its own level, bar the small margin under full scale, and a
// quiet one (the footsteps) stays as much quieter than a loud one as it was.

#include <cstddef>
#include <cstdint>
#include <span>

namespace vk {

class OutputLimiter {
public:
    // How many full-scale sounds can sound together before the mixer's own
    // sum would overflow.
    static constexpr int headroom = 8;
    // The loudest the output goes: a little under full scale.
    static constexpr std::int32_t ceiling = 29491; // 90 % of 32 767

    // For samples at this rate: it sets how fast the gain comes back.
    explicit OutputLimiter(int samplesPerSecond = 44100);

    // A sample of a sound as it goes into the mixer.
    static std::int16_t withHeadroom(std::int32_t sample);

    // Brings interleaved 16-bit samples of `channels` channels from the
    // mixer up to their level, limited; the channels of a frame share one
    // gain, so the picture of a stereo sound does not move.
    void process(std::span<std::int16_t> samples, int channels);

    // The gain applied to the last frame, 1 when nothing was limited.
    double gain() const { return currentGain; }

private:
    double release;
    double currentGain = 1.0;
};

} // namespace vk
