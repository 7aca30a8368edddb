// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sound/SoundEffect.h"

#include "core/seams/ResourceSource.h"
#include "core/sound/SoundDevice.h"

namespace vk {

SoundEffect::~SoundEffect() { unload(); }

bool SoundEffect::load(const ResourceSource& resources, int resourceId)
{
    deviceReady = device.isReady();
    unload();
    const std::optional<ResourceBytes> bytes = resources.find(ResourceKind::Wave, resourceId);
    if (!bytes) {
        fromResource = false;
        return false;
    }
    fromResource = true;
    resource = resourceId;
    const std::optional<WaveView> parsed = parseWave(*bytes);
    if (parsed)
        wave = *parsed;

    if (!deviceReady) {
        // Without a device every play goes to the one-at-a-time fallback,
        // which skips a wave it cannot read.
        loaded = true;
        return true;
    }

    AudioBackend* audio = device.audio();
    if (parsed && audio != nullptr)
        sourceVoice = audio->createVoice(wave.format, wave.samples);
    if (sourceVoice) {
        duplicate1 = audio->duplicateVoice(*sourceVoice);
        if (duplicate1)
            duplicate2 = audio->duplicateVoice(*sourceVoice);
    }
    if (!duplicate1 || !duplicate2) {
        unload();
        device.reportFatal("Error Duplicating SoundBuffer", "DirectSound");
        return false;
    }
    loaded = true;
    return true;
}

void SoundEffect::play()
{
    if (!loaded)
        return;
    device.notePlayed(resource);
    if (!deviceReady) {
        if (AudioBackend* audio = device.audio(); audio != nullptr && !wave.samples.empty())
            audio->playFallback(wave.format, wave.samples);
        return;
    }
    // The source voice is never played: the two duplicates take turns, so a
    // sound overlaps itself at most once.
    AudioVoice& voice = nextVoice == 0 ? *duplicate1 : *duplicate2;
    voice.play();
    nextVoice = (nextVoice + 1) % 2;
}

void SoundEffect::unload()
{
    duplicate2.reset();
    duplicate1.reset();
    sourceVoice.reset();
    wave = WaveView{};
    loaded = false;
}

} // namespace vk
