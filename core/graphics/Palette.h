// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A 256-entry logical palette of which entries 0 to 235 are shown.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vk {

class ResourceSource;

struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;

    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// Marks every entry that the palette writes (the value the original system
// used for "no collapse"; kept so that saved entries compare equal).
inline constexpr std::uint8_t paletteNoCollapse = 4;
inline constexpr int shownPaletteEntries = 236;

class Palette {
public:
    // The default grey ramp from white towards black over entries 0 to 235.
    Palette();
    virtual ~Palette();

    void fillGradient(int start, int count, int red0, int green0, int blue0, int red1, int green1, int blue1);
    // Entries 0 to 235 from the colour table of a bitmap resource, or of a
    // BMP file. A bitmap that cannot be read leaves the palette unchanged.
    bool loadFromBitmap(const ResourceSource& resources, int resourceId);
    bool loadFromBitmap(const std::string& path);
    // Marks the colours as changed: presentation compares versions to know
    // when to rebuild its colour table.
    void realize();

    const std::array<PaletteEntry, 256>& entries() const { return palEntries; }
    std::uint32_t version() const { return changeCount; }

private:
    bool loadColourTable(std::span<const std::uint8_t> bmp);

    std::array<PaletteEntry, 256> palEntries{};
    std::uint32_t changeCount = 0;
};

} // namespace vk
