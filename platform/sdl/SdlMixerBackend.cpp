// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/SdlMixerBackend.h"

#include "platform/sdl/OutputLimiter.h"
#include "platform/sdl/WaveLimits.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace vk {

namespace sdl {

class SdlVoice;

constexpr int deviceRate = 44100;
// 23 ms a buffer: still shorter than a 40 ms tick, so the sounds keep in
// step with the picture, and the audio thread wakes 43 times a second while
// sounds play instead of 86 with half of it; those wake-ups cost about as
// much as the rest of the game in play.
constexpr int bufferFrames = 1024;

// The open mixer, shared by the backend and its voices: a voice may outlive a
// device that was closed and reopened (every new game reopens it), and then
// must leave the new device's channels alone.
struct Mixer {
    bool open = false;
    std::uint32_t generation = 0;
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    int channelCount = 0;
    std::vector<int> freeChannels;
    int fallbackChannel = -1;
    // The device is promised but not opened yet; the voices made meanwhile
    // wait for it.
    bool promised = false;
    std::vector<SdlVoice*> promisedVoices;
    // Touched only by the audio thread while the device is open.
    OutputLimiter limiter;
    // The device is closed while nothing plays (see restWhenSilent); the
    // voices stay valid and the first play opens it again through `wake`.
    bool resting = false;
    std::function<bool()> wake;
    // When a sound last played or was heard playing (SDL ticks).
    std::uint32_t lastSounding = 0;

    bool awake()
    {
        if (resting && wake)
            wake();
        return open;
    }

    int acquireChannel()
    {
        if (!freeChannels.empty()) {
            const int channel = freeChannels.back();
            freeChannels.pop_back();
            return channel;
        }
        const int channel = channelCount++;
        Mix_AllocateChannels(channelCount);
        return channel;
    }
};

// Samples in the mixer's format, and the chunk that points at them. Made
// while the device is only promised, it keeps the wave to convert once the
// mixer's format is known.
struct ConvertedSound {
    std::vector<Uint8> bytes;
    Mix_Chunk chunk{};
    bool playable = false;
    bool waiting = false;
    WaveFormat format;
    std::span<const std::uint8_t> source;
};

namespace {

SDL_AudioFormat sourceFormat(const WaveFormat& format) { return format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB; }

bool convertInto(const Mixer& mixer, const WaveFormat& format, std::span<const std::uint8_t> samples,
                 ConvertedSound& into)
{
    if (!mixer.open || !waveRefusal(format, samples.size()).empty())
        return false;
    const std::size_t frame = std::size_t{format.channels} * (format.bitsPerSample / 8u);
    const std::size_t usable = samples.size() / frame * frame;

    SDL_AudioStream* stream = SDL_NewAudioStream(sourceFormat(format), static_cast<Uint8>(format.channels),
                                                 static_cast<int>(format.samplesPerSecond), mixer.format,
                                                 static_cast<Uint8>(mixer.channels), mixer.rate);
    if (stream == nullptr)
        return false;
    ConvertedSound* sound = &into;
    // The resampler holds back the last few milliseconds even when flushed:
    // silence behind the sound pushes them out, and the result is cut to the
    // sound's own length.
    const std::vector<std::uint8_t> silence(frame * 1024, format.bitsPerSample == 8 ? 0x80 : 0);
    bool ok = usable == 0 || SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(usable)) == 0;
    ok = ok && SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0;
    ok = ok && SDL_AudioStreamFlush(stream) == 0;
    const std::size_t outFrame = static_cast<std::size_t>(mixer.channels) * (SDL_AUDIO_BITSIZE(mixer.format) / 8u);
    const std::size_t wanted =
        static_cast<std::size_t>((static_cast<unsigned long long>(usable / frame) * static_cast<unsigned>(mixer.rate) +
                                  format.samplesPerSecond / 2) /
                                 format.samplesPerSecond) *
        outFrame;
    if (ok) {
        sound->bytes.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = sound->bytes.empty()
            ? 0
            : SDL_AudioStreamGet(stream, sound->bytes.data(), static_cast<int>(sound->bytes.size()));
        ok = got >= 0;
        if (ok)
            sound->bytes.resize(std::min(static_cast<std::size_t>(got), wanted));
    }
    SDL_FreeAudioStream(stream);
    if (!ok)
        return false;
    // Room for several sounds at once in the mixer's sum (see OutputLimiter).
    if (mixer.format == AUDIO_S16SYS) {
        for (std::size_t at = 0; at + 1 < sound->bytes.size(); at += 2) {
            std::int16_t sample = 0;
            std::memcpy(&sample, sound->bytes.data() + at, 2);
            sample = OutputLimiter::withHeadroom(sample);
            std::memcpy(sound->bytes.data() + at, &sample, 2);
        }
    }
    sound->chunk.allocated = 0;
    sound->chunk.abuf = sound->bytes.data();
    sound->chunk.alen = static_cast<Uint32>(sound->bytes.size());
    sound->chunk.volume = MIX_MAX_VOLUME;
    sound->playable = true;
    return true;
}

// After the mixer has added the channels: back to their level, limited.
void limitMix(void* udata, Uint8* stream, int len)
{
    auto* mixer = static_cast<Mixer*>(udata);
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    mixer->limiter.process({samples, static_cast<std::size_t>(len) / sizeof(std::int16_t)}, mixer->channels);
}

std::shared_ptr<ConvertedSound> convert(const Mixer& mixer, const WaveFormat& format,
                                        std::span<const std::uint8_t> samples)
{
    auto sound = std::make_shared<ConvertedSound>();
    return convertInto(mixer, format, samples, *sound) ? sound : nullptr;
}

} // namespace

class SdlVoice final : public AudioVoice {
public:
    SdlVoice(std::shared_ptr<Mixer> owner, std::shared_ptr<ConvertedSound> converted)
        : mixer(std::move(owner)), sound(std::move(converted)), generation(mixer->generation)
    {
        if (mixer->promised)
            mixer->promisedVoices.push_back(this);
    }

    ~SdlVoice() override
    {
        std::erase(mixer->promisedVoices, this);
        if (live() && channel >= 0) {
            if (mixer->open)
                Mix_HaltChannel(channel);
            mixer->freeChannels.push_back(channel);
        }
    }

    void play() override
    {
        // Started when the device opens: a sound a few milliseconds late
        // still goes with what the player sees, a lost one does not.
        if (waitsForDevice()) {
            playWhenOpen = true;
            return;
        }
        if (!live() || !sound->playable || !mixer->awake() || !live())
            return;
        mixer->lastSounding = SDL_GetTicks();
        if (channel < 0)
            channel = mixer->acquireChannel();
        // A voice that is still sounding goes on from where it is.
        if (Mix_Playing(channel) != 0)
            return;
        Mix_PlayChannel(channel, &sound->chunk, 0);
    }

    bool isPlaying() const override
    {
        return (waitsForDevice() && playWhenOpen) ||
            (live() && mixer->open && channel >= 0 && Mix_Playing(channel) != 0);
    }

    const std::shared_ptr<ConvertedSound>& samples() const { return sound; }

    // The promised device is open: the wave is converted once for the voice
    // and its duplicates, then the plays asked for meanwhile start.
    void convertWave()
    {
        if (!sound->waiting)
            return;
        sound->waiting = false;
        convertInto(*mixer, sound->format, sound->source, *sound);
    }
    void startIfAsked()
    {
        if (playWhenOpen) {
            playWhenOpen = false;
            play();
        }
    }

private:
    bool live() const { return (mixer->open || mixer->resting) && mixer->generation == generation; }
    bool waitsForDevice() const { return mixer->promised && mixer->generation == generation; }

    std::shared_ptr<Mixer> mixer;
    std::shared_ptr<ConvertedSound> sound;
    std::uint32_t generation;
    int channel = -1;
    bool playWhenOpen = false;
};

} // namespace sdl

SdlMixerBackend::SdlMixerBackend(bool on, Notice tellPlayer, Opening opening)
    : enabled(on), notice(std::move(tellPlayer)), deferring(opening == Opening::deferred),
      mixer(std::make_shared<sdl::Mixer>())
{
    if (!notice)
        notice = [](const std::string& text) { std::fprintf(stderr, "vindelkast: %s\n", text.c_str()); };
    mixer->wake = [this] { return wakeMixer(); };
}

SdlMixerBackend::~SdlMixerBackend()
{
    // Voices may outlive the backend; they must not reach it.
    mixer->wake = nullptr;
    stopMixer();
    if (subsystemStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::tell(const std::string& text)
{
    if (told)
        return;
    told = true;
    notice(text);
}

bool SdlMixerBackend::startMixer()
{
    if (mixer->open)
        return true;
    if (!openMixer())
        return false;
    // The voices of a device closed before belong to it alone.
    ++mixer->generation;
    return true;
}

bool SdlMixerBackend::openMixer()
{
    // One try per run: every failed try has the system's audio library print
    // its own block of errors, and each new game would try twice more.
    if (deviceUnavailable)
        return false;
    if (!subsystemStarted) {
        // SDL would otherwise take over SIGINT and SIGTERM, and Ctrl-C in the
        // terminal would no longer end the program.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            deviceUnavailable = true;
            tell(std::string("no audio device (") + SDL_GetError() + "): the game runs without sound");
            return false;
        }
        subsystemStarted = true;
    }
    if (Mix_OpenAudio(sdl::deviceRate, AUDIO_S16SYS, 2, sdl::bufferFrames) != 0) {
        deviceUnavailable = true;
        tell(std::string("no audio device (") + Mix_GetError() + "): the game runs without sound");
        // A started audio subsystem keeps its device hot-plug thread
        // polling for as long as the game runs silent, which costs more
        // than the game itself on the title screen.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted = false;
        return false;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    mixer->open = true;
    mixer->rate = rate;
    mixer->format = format;
    mixer->channels = channels;
    mixer->channelCount = 0;
    mixer->freeChannels.clear();
    mixer->fallbackChannel = -1;
    Mix_AllocateChannels(0);
    applyVolume();
    if (format == AUDIO_S16SYS) {
        mixer->limiter = OutputLimiter(rate);
        Mix_SetPostMix(sdl::limitMix, mixer.get());
    }
    return true;
}

void SdlMixerBackend::stopMixer()
{
    mixer->resting = false;
    if (mixer->open) {
        // Nothing may still be playing the samples that are freed below.
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        mixer->open = false;
    }
    fallbackSounds.clear();
}

bool SdlMixerBackend::openDevice()
{
    if (!enabled) {
        tell("sound is off (--nosound)");
        return false;
    }
    if (deferring) {
        if (!mixer->promised) {
            ++mixer->generation;
            mixer->promised = true;
        }
        return true;
    }
    return startMixer();
}

void SdlMixerBackend::finishOpening()
{
    deferring = false;
    if (!mixer->promised)
        return;
    mixer->promised = false;
    std::vector<sdl::SdlVoice*> waiting;
    waiting.swap(mixer->promisedVoices);
    // A device that fails here leaves the waiting voices silent for good.
    if (!openMixer())
        return;
    for (sdl::SdlVoice* voice : waiting)
        voice->convertWave();
    for (sdl::SdlVoice* voice : waiting)
        voice->startIfAsked();
    if (outputPaused)
        setOutputPaused(true);
}

void SdlMixerBackend::closeDevice()
{
    mixer->promised = false;
    mixer->promisedVoices.clear();
    stopMixer();
}

std::unique_ptr<AudioVoice> SdlMixerBackend::createVoice(const WaveFormat& format,
                                                         std::span<const std::uint8_t> samples)
{
    if (const std::string refusal = waveRefusal(format, samples.size()); !refusal.empty()) {
        notice("a sound cannot be played: " + refusal);
        return nullptr;
    }
    if (mixer->promised) {
        auto waiting = std::make_shared<sdl::ConvertedSound>();
        waiting->waiting = true;
        waiting->format = format;
        waiting->source = samples;
        return std::make_unique<sdl::SdlVoice>(mixer, std::move(waiting));
    }
    auto sound = sdl::convert(*mixer, format, samples);
    if (!sound)
        return nullptr;
    return std::make_unique<sdl::SdlVoice>(mixer, std::move(sound));
}

std::unique_ptr<AudioVoice> SdlMixerBackend::duplicateVoice(const AudioVoice& source)
{
    const auto* voice = dynamic_cast<const sdl::SdlVoice*>(&source);
    if (voice == nullptr || !(mixer->open || mixer->promised))
        return nullptr;
    return std::make_unique<sdl::SdlVoice>(mixer, voice->samples());
}

void SdlMixerBackend::playFallback(const WaveFormat& format, std::span<const std::uint8_t> samples)
{
    if (!enabled)
        return;
    // Without a device the fallback is silent too: it would only try the
    // device that already failed.
    if (!mixer->awake())
        return;
    mixer->lastSounding = SDL_GetTicks();
    auto& sound = fallbackSounds[samples.data()];
    if (!sound)
        sound = sdl::convert(*mixer, format, samples);
    if (!sound)
        return;
    if (mixer->fallbackChannel < 0)
        mixer->fallbackChannel = mixer->acquireChannel();
    // One sound at a time: a new one cuts off the one before.
    Mix_HaltChannel(mixer->fallbackChannel);
    Mix_PlayChannel(mixer->fallbackChannel, &sound->chunk, 0);
}

bool SdlMixerBackend::isOpen() const { return mixer->open || mixer->resting; }

bool SdlMixerBackend::isResting() const { return mixer->resting; }

void SdlMixerBackend::restWhenSilent(std::chrono::milliseconds quietFor)
{
    if (!mixer->open || mixer->promised)
        return;
    const std::uint32_t now = SDL_GetTicks();
    // A held (paused) channel counts as playing: it is to go on later.
    if (Mix_Playing(-1) != 0) {
        mixer->lastSounding = now;
        return;
    }
    if (now - mixer->lastSounding < static_cast<std::uint32_t>(quietFor.count()))
        return;
    // After this long in silence the device's last buffers were silence
    // too: closing it cannot cut a sound short or click.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    mixer->open = false;
    mixer->resting = true;
    // The audio subsystem's own threads would go on waking.
    if (subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted = false;
    }
}

bool SdlMixerBackend::wakeMixer()
{
    const int rate = mixer->rate;
    const Uint16 format = mixer->format;
    const int channels = mixer->channels;
    const int channelCount = mixer->channelCount;
    const std::vector<int> freeChannels = mixer->freeChannels;
    const int fallbackChannel = mixer->fallbackChannel;
    mixer->resting = false;
    if (!openMixer())
        return false; // silent from now on, as a device that failed at once
    if (mixer->rate != rate || mixer->format != format || mixer->channels != channels) {
        // The waves were converted for the device as it was: the voices made
        // for it fall silent, as at a new device, rather than play wrongly.
        ++mixer->generation;
        fallbackSounds.clear();
        return true;
    }
    // The channels as the voices hold them.
    mixer->channelCount = channelCount;
    mixer->freeChannels = freeChannels;
    mixer->fallbackChannel = fallbackChannel;
    Mix_AllocateChannels(channelCount);
    if (outputPaused)
        setOutputPaused(true);
    return true;
}

bool SdlMixerBackend::isPromised() const { return mixer->promised; }

void SdlMixerBackend::setVolume(int percent)
{
    volumePercent = std::clamp(percent, 0, 100);
    applyVolume();
}

void SdlMixerBackend::applyVolume() const
{
    if (mixer->open)
        Mix_MasterVolume((volumePercent * MIX_MAX_VOLUME + 50) / 100);
}

int SdlMixerBackend::mixerVolume() const { return mixer->open ? Mix_MasterVolume(-1) : -1; }

void SdlMixerBackend::setOutputPaused(bool paused)
{
    outputPaused = paused;
    if (!mixer->open)
        return;
    if (paused) {
        // The mixer marks a paused channel with the tick count, and a count
        // of 0 (the first millisecond after SDL started) reads as not paused.
        while (SDL_GetTicks() == 0)
            SDL_Delay(1);
        Mix_Pause(-1);
    } else
        Mix_Resume(-1);
}
int SdlMixerBackend::outputRate() const { return mixer->rate; }
int SdlMixerBackend::outputChannels() const { return mixer->channels; }
int SdlMixerBackend::outputSampleBytes() const { return static_cast<int>(SDL_AUDIO_BITSIZE(mixer->format) / 8); }
int SdlMixerBackend::fallbackChannel() const { return mixer->fallbackChannel; }

std::size_t SdlMixerBackend::convertedBytes(const AudioVoice& voice)
{
    const auto* v = dynamic_cast<const sdl::SdlVoice*>(&voice);
    return v != nullptr ? v->samples()->bytes.size() : 0;
}

bool SdlMixerBackend::sharesSamples(const AudioVoice& a, const AudioVoice& b)
{
    const auto* va = dynamic_cast<const sdl::SdlVoice*>(&a);
    const auto* vb = dynamic_cast<const sdl::SdlVoice*>(&b);
    return va != nullptr && vb != nullptr && va->samples() == vb->samples();
}

} // namespace vk
