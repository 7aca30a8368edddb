// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/WebAudio.h"

#include <emscripten/emscripten.h>

// The page's side: Module.vkAudio (page/sound.js) or nothing (node).
// clang-format off
// The samples stay in the module's memory for as long as the voice lives, so
// the page reads them only when it first plays the voice.
EM_JS(int, vk_audio_create, (int channels, int rate, int bits, const unsigned char* samples, int size), {
    return Module.vkAudio ? Module.vkAudio.create(channels, rate, bits, () => HEAPU8.subarray(samples, samples + size))
                          : 0;
});
EM_JS(int, vk_audio_duplicate, (int voice), { return Module.vkAudio ? Module.vkAudio.duplicate(voice) : 0; });
EM_JS(void, vk_audio_play, (int voice), { if (Module.vkAudio) Module.vkAudio.play(voice); });
EM_JS(int, vk_audio_playing, (int voice), { return Module.vkAudio ? Module.vkAudio.playing(voice) : 0; });
EM_JS(void, vk_audio_release, (int voice), { if (Module.vkAudio) Module.vkAudio.release(voice); });
// clang-format on

namespace vk::web {

namespace {

class WebVoice final : public AudioVoice {
public:
    explicit WebVoice(int pageVoice) : id(pageVoice) {}
    ~WebVoice() override { vk_audio_release(id); }
    WebVoice(const WebVoice&) = delete;
    WebVoice& operator=(const WebVoice&) = delete;
    void play() override
    {
        // Still sounding: it goes on from where it is.
        if (!isPlaying())
            vk_audio_play(id);
    }
    bool isPlaying() const override { return vk_audio_playing(id) != 0; }
    int pageVoice() const { return id; }

private:
    int id;
};

constexpr std::uint16_t pcmFormat = 1;

bool playable(const WaveFormat& format)
{
    return format.formatTag == pcmFormat && (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
        format.channels >= 1 && format.channels <= 2 && format.samplesPerSecond >= 3000 &&
        format.samplesPerSecond <= 768000;
}

} // namespace

std::unique_ptr<AudioVoice> WebAudio::createVoice(const WaveFormat& format, std::span<const std::uint8_t> samples)
{
    if (!playable(format))
        return nullptr;
    const int voice = vk_audio_create(format.channels, static_cast<int>(format.samplesPerSecond), format.bitsPerSample,
                                      samples.data(), static_cast<int>(samples.size()));
    return std::make_unique<WebVoice>(voice);
}

std::unique_ptr<AudioVoice> WebAudio::duplicateVoice(const AudioVoice& source)
{
    const auto* voice = dynamic_cast<const WebVoice*>(&source);
    if (voice == nullptr)
        return nullptr;
    return std::make_unique<WebVoice>(vk_audio_duplicate(voice->pageVoice()));
}

void WebAudio::playFallback(const WaveFormat& format, std::span<const std::uint8_t> samples)
{
    // The page always has its output; a sound it cannot take stays silent.
    if (auto voice = createVoice(format, samples))
        voice->play();
}

} // namespace vk::web
