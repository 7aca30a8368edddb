// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound seam: what the sound device and effects need of an audio output.
// The desktop program backs it with SDL2_mixer; tests with a recorder.

#include <cstdint>
#include <memory>
#include <span>

namespace vk {

// The format block of a wave file ("fmt " chunk), as stored.
struct WaveFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint32_t averageBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
};

// One playable instance of a sound. A voice that is still sounding is not
// restarted by play(): it goes on from where it is.
class AudioVoice {
public:
    virtual ~AudioVoice() = default;
    virtual void play() = 0;
    virtual bool isPlaying() const = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Opens the output device; false when there is none to be had. A
    // backend may only promise the device here and open it later, so that
    // opening it never holds up the program: voices are made and played
    // meanwhile, and what was played starts once the device is open.
    virtual bool openDevice() = 0;
    virtual void closeDevice() = 0;
    // A voice over the given samples, which stay owned by the caller and must
    // outlive the voice. Null when the device cannot take the sound.
    virtual std::unique_ptr<AudioVoice> createVoice(const WaveFormat& format,
                                                    std::span<const std::uint8_t> samples) = 0;
    // A second voice sharing the source voice's samples; null on failure.
    virtual std::unique_ptr<AudioVoice> duplicateVoice(const AudioVoice& source) = 0;
    // Used when no device could be opened: plays one sound at a time, a new
    // one cutting off whatever the fallback played before.
    virtual void playFallback(const WaveFormat& format, std::span<const std::uint8_t> samples) = 0;
};

} // namespace vk
