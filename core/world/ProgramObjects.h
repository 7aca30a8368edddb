// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The objects that outlive every World of a run: the sound device, the
// keyboard, the eleven image sets and twelve sound effects, the play-time
// totals, and the source the assets come from. The program (or the headless
// runner, or a test) owns one and hands it to every World it builds; each
// World reloads the sets and effects from the source.

#include "core/engine/KeyboardController.h"
#include "core/graphics/ImageSet.h"
#include "core/seams/ResourceIds.h"
#include "core/sound/SoundDevice.h"
#include "core/sound/SoundEffect.h"

#include <array>
#include <cstdint>
#include <memory>

namespace vk {

class ResourceSource;

// Milliseconds of play: of the current World, and of every World of this run.
struct PlayTimes {
    std::uint32_t world = 0;
    std::uint32_t total = 0;
};

class ProgramObjects {
public:
    // The source is not owned and must outlive this object.
    explicit ProgramObjects(const ResourceSource& resources);
    ~ProgramObjects();
    ProgramObjects(const ProgramObjects&) = delete;
    ProgramObjects& operator=(const ProgramObjects&) = delete;

    const ResourceSource& resources() const { return source; }
    SoundDevice& soundDevice() { return device; }
    KeyboardController& keyboard() { return keys; }

    // The packed image resources (resource::packedImages). Any other id gets one
    // shared set that is never loaded, so it draws nothing.
    ImageSet& imageSet(int resourceId);

    // The wave resources (resource::waves). Any other id gets one
    // shared effect that is never loaded, so it stays silent.
    SoundEffect& soundEffect(int resourceId);

    PlayTimes playTimes;

private:
    const ResourceSource& source;
    // Before the effects, so that they are destroyed before it.
    SoundDevice device;
    KeyboardController keys;
    std::array<ImageSet, resource::packedImages.size()> sets;
    ImageSet unusedSet;
    std::array<std::unique_ptr<SoundEffect>, resource::waves.size()> effects;
    SoundEffect unusedEffect;
};

} // namespace vk
