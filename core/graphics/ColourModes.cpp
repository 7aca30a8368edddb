// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphics/ColourModes.h"

#include "core/graphics/ColourVision.h"

#include <algorithm>
#include <cmath>

namespace vk {

namespace {

struct ModeNames {
    ColourMode mode;
    std::string_view name;
    std::string_view text;
};

constexpr std::array<ModeNames, 5> names{{
    {ColourMode::Game, "game", "Spelets egna/The game's own"},
    {ColourMode::RedWeak, "redWeak", "Rödsvag/Red-weak"},
    {ColourMode::GreenWeak, "greenWeak", "Grönsvag/Green-weak"},
    {ColourMode::BlueWeak, "blueWeak", "Blåsvag/Blue-weak"},
    {ColourMode::HighContrast, "highContrast", "Hög kontrast/High contrast"},
}};

const ModeNames& namesOf(ColourMode mode)
{
    for (const ModeNames& n : names)
        if (n.mode == mode)
            return n;
    return names[0];
}

// How much of the lost axis goes where, in CIELAB units per unit of a* (red
// against green) or b* (blue against yellow). Chosen so that the pairs the
// player must tell apart come out further apart for that eye than the
// game's own colours are (the colour test measures it).
constexpr double blueFromRed = 1.2;
constexpr double lightFromRed = 0.2;
constexpr double redGreenFromBlue = -1.0;
constexpr double lightFromBlue = 0.3;

colour::Rgb toRgb(const PaletteEntry& e) { return {e.red / 255.0, e.green / 255.0, e.blue / 255.0}; }

std::uint8_t toByte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

PaletteEntry toEntry(const colour::Rgb& c, std::uint8_t flags)
{
    return {toByte(c.r), toByte(c.g), toByte(c.b), flags};
}

// What the weak eye loses is the difference along one axis of colour
// (red against green, or blue against yellow); part of it is moved onto
// the axes that eye still sees: for red and green weakness onto blue
// against yellow and brightness, for blue weakness onto red against green
// and brightness. Colours that differ only in what the eye lost come out
// apart in what it keeps; greys and the game's dark and light ends stay.
colour::Rgb moveLostAxis(colour::Vision vision, const colour::Rgb& encoded)
{
    colour::Lab lab = colour::toLab(encoded);
    if (vision == colour::Vision::Tritan) {
        lab.a += redGreenFromBlue * lab.b;
        lab.l += lightFromBlue * lab.b;
    } else {
        lab.b -= blueFromRed * lab.a;
        lab.l += lightFromRed * lab.a;
    }
    return colour::fromLab(lab);
}

colour::Rgb highContrast(const colour::Rgb& c)
{
    // Saturation doubled around the grey of the same brightness, then the
    // brightness pushed apart from the middle.
    const double grey = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    auto push = [grey](double v) {
        const double saturated = grey + 1.8 * (v - grey);
        return 0.5 + 1.3 * (saturated - 0.5);
    };
    return {push(c.r), push(c.g), push(c.b)};
}

} // namespace

std::string_view colourModeName(ColourMode mode) { return namesOf(mode).name; }
std::string_view colourModeText(ColourMode mode) { return namesOf(mode).text; }

std::optional<ColourMode> colourModeFromName(std::string_view name)
{
    for (const ModeNames& n : names)
        if (n.name == name)
            return n.mode;
    return std::nullopt;
}

PaletteEntry showColour(ColourMode mode, const PaletteEntry& entry)
{
    const colour::Rgb c = toRgb(entry);
    switch (mode) {
    case ColourMode::Game: return entry;
    case ColourMode::RedWeak: return toEntry(moveLostAxis(colour::Vision::Protan, c), entry.flags);
    case ColourMode::GreenWeak: return toEntry(moveLostAxis(colour::Vision::Deutan, c), entry.flags);
    case ColourMode::BlueWeak: return toEntry(moveLostAxis(colour::Vision::Tritan, c), entry.flags);
    case ColourMode::HighContrast: return toEntry(highContrast(c), entry.flags);
    }
    return entry;
}

std::array<PaletteEntry, 256> showColours(ColourMode mode, const std::array<PaletteEntry, 256>& entries)
{
    std::array<PaletteEntry, 256> shown = entries;
    for (int i = 0; i < shownPaletteEntries; ++i)
        shown[static_cast<std::size_t>(i)] = showColour(mode, entries[static_cast<std::size_t>(i)]);
    return shown;
}

} // namespace vk
