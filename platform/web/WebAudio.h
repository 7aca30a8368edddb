// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The audio seam over the page's WebAudio: each voice is a buffer that the
// page decodes once from the wave's samples and plays on request. Until the
// player's first key or touch lets the page start its audio, plays are
// dropped, as a device that opened late would drop them.

#include "core/seams/AudioBackend.h"

namespace vk::web {

class WebAudio final : public AudioBackend {
public:
    bool openDevice() override { return true; }
    void closeDevice() override {}
    std::unique_ptr<AudioVoice> createVoice(const WaveFormat& format, std::span<const std::uint8_t> samples) override;
    std::unique_ptr<AudioVoice> duplicateVoice(const AudioVoice& source) override;
    void playFallback(const WaveFormat& format, std::span<const std::uint8_t> samples) override;
};

} // namespace vk::web
