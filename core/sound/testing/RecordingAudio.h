// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An audio output for tests: it plays nothing and remembers everything.
// A voice "sounds" until the test calls finishAll().

#include "core/seams/AudioBackend.h"

#include <memory>
#include <vector>

namespace vk::testing {

// Stands in for a sound output by counting calls and handing out voices that only note being
// played. The caller owns the voices, while started holds plain pointers to those now sounding:
// play adds a voice, finishAll empties the list, and a destroyed voice removes itself, so the
// recorder must outlive its voices. Flags set by a test decide whether a device opens and voices
// are granted.
class RecordingAudio final : public AudioBackend {
public:
    struct Voice final : AudioVoice {
        Voice(RecordingAudio& recorder, const std::uint8_t* data, std::size_t length)
            : owner(recorder), samples(data), size(length)
        {}
        // Without this, finishAll would write through a pointer to a destroyed voice.
        ~Voice() override { std::erase(owner.started, this); }
        Voice(const Voice&) = delete;
        Voice& operator=(const Voice&) = delete;
        void play() override
        {
            ++playRequests;
            // A sounding voice is not restarted: two plays in a row give playRequests 2 but starts
            // 1.
            if (!sounding) {
                sounding = true;
                ++starts;
                owner.started.push_back(this);
            }
        }
        bool isPlaying() const override { return sounding; }

        RecordingAudio& owner;
        const std::uint8_t* samples;
        std::size_t size;
        bool sounding = false;
        int playRequests = 0;
        int starts = 0;
    };

    bool openDevice() override
    {
        ++opens;
        deviceOpen = deviceAvailable;
        return deviceAvailable;
    }
    void closeDevice() override
    {
        ++closes;
        deviceOpen = false;
    }
    std::unique_ptr<AudioVoice> createVoice(const WaveFormat& format, std::span<const std::uint8_t> samples) override
    {
        if (!acceptVoices)
            return nullptr;
        lastFormat = format;
        ++voicesCreated;
        return std::make_unique<Voice>(*this, samples.data(), samples.size());
    }
    std::unique_ptr<AudioVoice> duplicateVoice(const AudioVoice& source) override
    {
        if (!acceptDuplicates)
            return nullptr;
        // The cast holds only for voices made by a RecordingAudio.
        const auto& original = static_cast<const Voice&>(source);
        ++duplicatesCreated;
        return std::make_unique<Voice>(*this, original.samples, original.size);
    }
    void playFallback(const WaveFormat&, std::span<const std::uint8_t> samples) override
    {
        // The address alone tells a test which bytes were played.
        fallbackPlays.push_back(samples.data());
    }

    void finishAll()
    {
        // Flags go first, while the list still leads to the voices.
        for (Voice* v : started)
            v->sounding = false;
        started.clear();
    }

    bool deviceAvailable = true;
    bool acceptVoices = true;
    bool acceptDuplicates = true;
    bool deviceOpen = false;
    int opens = 0;
    int closes = 0;
    int voicesCreated = 0;
    int duplicatesCreated = 0;
    WaveFormat lastFormat;
    std::vector<const std::uint8_t*> fallbackPlays;
    std::vector<Voice*> started;
};

} // namespace vk::testing
