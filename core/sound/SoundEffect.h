// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One short sound, loaded from a wave resource into a source voice and two
// duplicates that take the plays in turn, so that a sound can overlap itself
// once.

#include "core/seams/AudioBackend.h"
#include "core/sound/Wave.h"

#include <cstdint>
#include <memory>

namespace vk {

class ResourceSource;
class SoundDevice;

class SoundEffect {
public:
    explicit SoundEffect(SoundDevice& soundDevice) : device(soundDevice) {}
    virtual ~SoundEffect();
    SoundEffect(const SoundEffect&) = delete;
    SoundEffect& operator=(const SoundEffect&) = delete;

    bool load(const ResourceSource& resources, int resourceId);
    void play();
    void unload();

    bool isLoaded() const { return loaded; }
    int resourceId() const { return resource; }

private:
    SoundDevice& device;
    int resource = 0;
    std::int32_t nextVoice = 0;
    bool deviceReady = false;
    bool loaded = false;
    bool fromResource = false;
    WaveView wave;
    std::unique_ptr<AudioVoice> sourceVoice;
    std::unique_ptr<AudioVoice> duplicate1;
    std::unique_ptr<AudioVoice> duplicate2;
};

} // namespace vk
