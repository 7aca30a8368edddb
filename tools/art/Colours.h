// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Palettes built from named colour ramps, so that the drawing code asks for
// "wood, shade 5" rather than for raw indices.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vk::art {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

class ColourTable {
public:
    // `used` entries are shown (236 or 49); entry 0 is white and entry
    // used - 1 black; the rest up to 235 and entry 236 are `filler` and
    // `entry236`.
    ColourTable(std::string name, int used, Rgb entry236);

    // A ramp of `count` shades from dark to light through the given stops,
    // appended after the ramps so far. Returns its first index.
    int ramp(const std::string& name, int count, const std::vector<Rgb>& stops);
    // Shade k of a ramp (0 darkest), clamped to the ramp.
    std::uint8_t operator()(const std::string& name, int shade) const;
    int shades(const std::string& name) const;
    std::uint8_t white() const { return 0; }
    std::uint8_t black() const { return static_cast<std::uint8_t>(used - 1); }

    // Closes the table: unused entries between the ramps and black are filled
    // with a spread of extra colours, and every shown colour is made distinct.
    void finish();

    const std::string& name() const { return tableName; }
    int shownCount() const { return used; }
    const std::array<Rgb, 256>& entries() const { return colours; }

private:
    struct Ramp {
        std::string name;
        int first;
        int count;
    };
    const Ramp& find(const std::string& name) const;

    std::string tableName;
    int used;
    int next = 1;
    std::array<Rgb, 256> colours{};
    std::vector<Ramp> ramps;
};

// The three palettes of the game.
ColourTable playColours();  // bitmap 139: play screen and its sprites
ColourTable titleColours(); // bitmap 140: character selection
ColourTable levelColours(); // bitmap 141: between levels, 49 colours

Rgb rgb(unsigned hex);

} // namespace vk::art
