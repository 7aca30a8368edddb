// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mute and volume: a volume in a few steps and a mute that silences without
// stopping any sound early, so the game's timing never changes. Both are
// kept in the settings and applied to the audio output at once.

#include <array>
#include <functional>

namespace vk {

class SettingsStore;

class SoundControl {
public:
    static constexpr std::array<int, 4> volumeSteps{25, 50, 75, 100};
    static constexpr int defaultVolume = 100;

    // `applyVolume` gets the loudness to play at, 0 to 100 percent.
    SoundControl(SettingsStore& settings, std::function<void(int)> applyVolume);

    // Takes the stored choice and applies it.
    void load();

    void setMuted(bool on);
    void toggleMute() { setMuted(!muted); }
    bool isMuted() const { return muted; }

    // Goes to the nearest step.
    void setVolume(int percent);
    int volume() const { return percent; }
    // The loudness the output plays at now.
    int effectiveVolume() const { return muted ? 0 : percent; }

    static int nearestStep(int percent);

private:
    void apply() const;

    SettingsStore& settings;
    std::function<void(int)> applyVolume;
    bool muted = false;
    int percent = defaultVolume;
};

} // namespace vk
