// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings that the program's own additions keep, beside the game's
// three: their names, and reading a number that may be absent.

#include <cstdint>
#include <optional>
#include <string>

namespace vk {

class SettingsStore;

namespace setting {
inline constexpr const char* soundMuted = "soundMuted";
inline constexpr const char* soundVolume = "soundVolume";
inline constexpr const char* pauseOnFocusLoss = "pauseOnFocusLoss";
// The window's scale as the View menu offered it up to now, in window-system
// pixels; read when the factor below was never stored.
inline constexpr const char* windowScale = "windowScale";
// Device pixels a picture pixel, as the View menu offers it.
inline constexpr const char* windowFactor = "windowDeviceFactor";
inline constexpr const char* windowFullScreen = "windowFullScreen";
// 1: the picture fills the window with the sharp fill; else whole factors.
inline constexpr const char* windowSharpFill = "windowSharpFill";
inline constexpr const char* windowScreen = "windowScreen";
inline constexpr const char* windowX = "windowX";
inline constexpr const char* windowY = "windowY";
inline constexpr const char* lastScoreName = "lastScoreName";
} // namespace setting

// The stored number, or nothing when it is missing or is not a number; the
// game's readInt cannot tell a missing value from 0.
std::optional<std::int64_t> readStoredNumber(const SettingsStore& settings, const std::string& name);

// A stored yes/no (0 or 1), or the default when missing or anything else.
bool readStoredFlag(const SettingsStore& settings, const std::string& name, bool fallback);

} // namespace vk
