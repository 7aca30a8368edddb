// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphics/Palette.h"

#include "core/graphics/BitmapColourTable.h"
#include "core/seams/ResourceSource.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace vk {

Palette::Palette() { fillGradient(0, shownPaletteEntries, 255, 255, 255, 0, 0, 0); }

Palette::~Palette() = default;

void Palette::fillGradient(int start, int count, int red0, int green0, int blue0, int red1, int green1, int blue1)
{
    // In 64 bits, so that the lowest int is as far past 256 as it looks.
    const std::int64_t size = std::abs(std::int64_t{count});
    const int n = size < 256 ? static_cast<int>(size) : 256;
    const int from[3] = {red0 & 0xFF, green0 & 0xFF, blue0 & 0xFF};
    const int to[3] = {red1 & 0xFF, green1 & 0xFF, blue1 & 0xFF};
    if (n > 0) {
        // The step is a 32-bit float, as the stored ramps were made with
        // one; a double would shift some entries by one.
        float step[3];
        for (int c = 0; c < 3; ++c)
            step[c] = static_cast<float>(to[c] - from[c]) / static_cast<float>(n);
        for (int k = 0; k < n; ++k) {
            const std::int64_t index = std::int64_t{start} + k;
            if (index < 0 || index >= 256)
                continue;
            std::uint8_t value[3];
            for (int c = 0; c < 3; ++c) {
                const float offset = std::trunc(step[c] * static_cast<float>(k));
                value[c] = static_cast<std::uint8_t>((from[c] + static_cast<int>(offset)) & 0xFF);
            }
            palEntries[static_cast<std::size_t>(index)] = {value[0], value[1], value[2], paletteNoCollapse};
        }
    }
    realize();
}

bool Palette::loadFromBitmap(const ResourceSource& resources, int resourceId)
{
    // Win32 resource ids are 16 bits; the rest of the int is not part of it.
    const auto found = resources.find(ResourceKind::Bitmap, resourceId & 0xFFFF);
    if (!found)
        return false;
    return loadColourTable(*found);
}

bool Palette::loadFromBitmap(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Read through the stream, not its buffer: a folder opens like a file,
    // and only the stream turns its read error into a flag.
    std::vector<std::uint8_t> bytes;
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    if (in.bad())
        return false;
    return loadColourTable(bytes);
}

bool Palette::loadColourTable(std::span<const std::uint8_t> bmp)
{
    std::string error;
    const BitmapColourTable table = readBitmapColourTable(bmp, error);
    if (table.colours.empty())
        return false;
    // Entries beyond a short table become black: the picture that goes with
    // such a bitmap cannot use them, and black shows a stray index plainly.
    for (std::size_t i = 0; i < shownPaletteEntries; ++i) {
        const BitmapColour colour = i < table.colours.size() ? table.colours[i] : BitmapColour{};
        palEntries[i] = {colour.red, colour.green, colour.blue, paletteNoCollapse};
    }
    realize();
    return true;
}

void Palette::realize()
{
    // One sequence for every palette: presentation tells palettes apart by
    // address and version, and a new game's palette may reuse the address of
    // an old one whose version count it would otherwise repeat.
    static std::uint32_t lastVersion = 0;
    changeCount = ++lastVersion;
}

} // namespace vk
