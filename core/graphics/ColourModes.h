// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour choices of the presentation: the game's own colours, three
// for eyes that tell fewer colours apart, and one of high contrast. Each is
// a pure function of a palette's colours, applied only where the palette
// becomes device colours: the 8-bit picture, the demos and their traces
// never see it. Plain C++, so that every front end shows the same colours.

#include "core/graphics/Palette.h"

#include <array>
#include <optional>
#include <string_view>

namespace vk {

enum class ColourMode { Game, RedWeak, GreenWeak, BlueWeak, HighContrast };

inline constexpr std::array<ColourMode, 5> colourModes{ColourMode::Game, ColourMode::RedWeak, ColourMode::GreenWeak,
                                                       ColourMode::BlueWeak, ColourMode::HighContrast};

// The name kept in the settings ("game", "redWeak", ...).
std::string_view colourModeName(ColourMode mode);
std::optional<ColourMode> colourModeFromName(std::string_view name);
// The menu's text, Swedish first.
std::string_view colourModeText(ColourMode mode);

// One colour as the mode shows it.
PaletteEntry showColour(ColourMode mode, const PaletteEntry& entry);
// Every shown entry (0 to 235) through the mode; the rest as they are.
std::array<PaletteEntry, 256> showColours(ColourMode mode, const std::array<PaletteEntry, 256>& entries);

} // namespace vk
