// SPDX-License-Identifier: GPL-3.0-or-later
// A wave resource: parsed in place, loaded by a sound effect, and converted
// to the mixer's format by the SDL output on its dummy driver, as the game
// does at start-up.

#include "core/graphics/testing/MemoryResourceSource.h"
#include "core/sound/SoundDevice.h"
#include "core/sound/SoundEffect.h"
#include "core/sound/Wave.h"

#include "platform/sdl/SdlMixerBackend.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int waveId = 350;

struct Output {
    Output()
    {
        // An unreadable wave ends the game; here it is only a refused input.
        device.setFatalErrorHandler([](const std::string&, const std::string&) {});
        device.setBackend(&backend);
        device.open();
    }
    vk::SdlMixerBackend backend{true, [](const std::string&) {}};
    vk::SoundDevice device;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Output output;
    const std::vector<std::uint8_t> bytes(data, data + size);
    const std::optional<vk::WaveView> wave = vk::parseWave(bytes);
    if (wave) {
        const auto* first = bytes.data();
        const auto* last = first + bytes.size();
        if (wave->samples.data() < first || wave->samples.data() + wave->samples.size() > last)
            std::abort();
        if (auto voice = output.backend.createVoice(wave->format, wave->samples))
            output.backend.duplicateVoice(*voice);
    }

    vk::MemoryResourceSource source;
    source.add(vk::ResourceKind::Wave, waveId, bytes);
    vk::SoundEffect effect(output.device);
    effect.load(source, waveId);
    return 0;
}
