// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The audio seam on SDL2_mixer: only SDL's audio subsystem, one mixer channel
// per voice, the waves converted to the mixer's format once, at load.

#include "core/seams/AudioBackend.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vk {

namespace sdl {
struct Mixer;
struct ConvertedSound;
} // namespace sdl

class SdlMixerBackend final : public AudioBackend {
public:
    // How the backend tells the player, once, that the game is silent.
    using Notice = std::function<void(const std::string&)>;

    // When the device opens. Opening it (and converting every wave to its
    // format) takes as long as building the rest of the program's first
    // picture, so the program keeps it out of the way: with `deferred`,
    // openDevice() only promises the device until finishOpening(); voices
    // are made and played meanwhile, and their plays start when it opens.
    enum class Opening { immediate, deferred };

    // A disabled backend (the --nosound option) never opens a device.
    explicit SdlMixerBackend(bool enabled = true, Notice notice = {}, Opening opening = Opening::immediate);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    bool openDevice() override;
    void closeDevice() override;
    std::unique_ptr<AudioVoice> createVoice(const WaveFormat& format, std::span<const std::uint8_t> samples) override;
    std::unique_ptr<AudioVoice> duplicateVoice(const AudioVoice& source) override;
    void playFallback(const WaveFormat& format, std::span<const std::uint8_t> samples) override;

    // Opens the promised device, converts the waves of the voices made
    // meanwhile and starts those that were played. From then on every
    // opening is immediate. A device that fails here is silent, as one that
    // fails to open at once.
    void finishOpening();

    // Whether the device asked for is open, also while it rests.
    bool isOpen() const;
    // Closes the device, and the audio subsystem with its threads, once no
    // sound has played for `quietFor`: an open device wakes its thread for
    // every buffer even when all it mixes is silence. The voices stay valid;
    // the next play opens it again and sounds at once. Called now and then
    // from the program's loop; does nothing while anything plays or is held.
    void restWhenSilent(std::chrono::milliseconds quietFor = std::chrono::seconds(1));
    bool isResting() const;
    // The device is promised and not yet opened.
    bool isPromised() const;

    // The loudness of every sound, 0 (silent) to 100 percent, kept across
    // the device's reopening at every new game. Sounds still play at 0, so
    // the voices' timing does not change.
    void setVolume(int percent);
    int volume() const { return volumePercent; }
    // Holds every sounding channel where it is, or lets them go on.
    void setOutputPaused(bool paused);
    bool isOutputPaused() const { return outputPaused; }
    // The mixer's own master volume (0 to its maximum), -1 when it is closed.
    int mixerVolume() const;
    // The mixer's output: samples per second, channels, bytes per sample.
    int outputRate() const;
    int outputChannels() const;
    int outputSampleBytes() const;

    // What a voice holds, for the checks of the tests.
    static std::size_t convertedBytes(const AudioVoice& voice);
    static bool sharesSamples(const AudioVoice& a, const AudioVoice& b);
    // The mixer channel that the fallback plays on; -1 before its first play.
    int fallbackChannel() const;

private:
    bool startMixer();
    bool openMixer();
    void stopMixer();
    void tell(const std::string& text);
    void applyVolume() const;
    bool wakeMixer();

    bool enabled;
    Notice notice;
    bool deferring;
    bool subsystemStarted = false;
    bool told = false;
    // The device failed to open once; it is not tried again in this run.
    bool deviceUnavailable = false;
    int volumePercent = 100;
    bool outputPaused = false;
    std::shared_ptr<sdl::Mixer> mixer;
    // Converted once per wave for the fallback, like the voices' samples.
    std::map<const std::uint8_t*, std::shared_ptr<sdl::ConvertedSound>> fallbackSounds;
};

} // namespace vk
