// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/SoundControl.h"

#include "app/shell/SettingsStore.h"
#include "app/shell/StoredValues.h"

#include <cstdlib>

namespace vk {

// Keeps mute and volume apart, so that unmuting brings back the old loudness. Each change is
// stored first and then sent out through apply, and load sends out what was stored.
SoundControl::SoundControl(SettingsStore& store, std::function<void(int)> apply)
    : settings(store), applyVolume(std::move(apply))
{}

int SoundControl::nearestStep(int wanted)
{
    int best = volumeSteps.front();
    // 60 is 10 from 50 and 15 from 75, so it becomes 50; 0 becomes 25.
    for (const int step : volumeSteps)
        if (std::abs(step - wanted) < std::abs(best - wanted))
            best = step;
    return best;
}

void SoundControl::load()
{
    muted = readStoredFlag(settings, setting::soundMuted, false);
    const auto stored = readStoredNumber(settings, setting::soundVolume);
    // A missing or out-of-range number gives the default, and the range is tested before the cast
    // to int.
    percent = stored && *stored >= 0 && *stored <= 100 ? nearestStep(static_cast<int>(*stored)) : defaultVolume;
    apply();
}

void SoundControl::setMuted(bool on)
{
    muted = on;
    settings.writeInt(setting::soundMuted, on ? 1 : 0);
    apply();
}

void SoundControl::setVolume(int wanted)
{
    percent = nearestStep(wanted);
    settings.writeInt(setting::soundVolume, static_cast<std::uint32_t>(percent));
    apply();
}

void SoundControl::apply() const
{
    if (applyVolume)
        applyVolume(effectiveVolume());
}

} // namespace vk
