// SPDX-License-Identifier: GPL-3.0-or-later
// The colour table of a BMP, read by the tools' reader and by the palette;
// a table that was read is written into a new BMP and must read back the same.

#include "core/graphics/BitmapColourTable.h"
#include "core/graphics/Palette.h"
#include "core/graphics/testing/MemoryResourceSource.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    {
        vk::MemoryResourceSource source;
        source.add(vk::ResourceKind::Bitmap, 139, std::vector<std::uint8_t>(data, data + size));
        vk::Palette palette;
        palette.loadFromBitmap(source, 139);
    }

    std::string error;
    const vk::BitmapColourTable table = vk::readBitmapColourTable(bytes, error);
    if (table.colours.empty())
        return 0;
    if (table.colours.size() > 256)
        std::abort();
    const std::uint8_t pixel = 0;
    const std::vector<std::uint8_t> written = vk::writeBitmap(table.colours, 1, 1, {&pixel, 1});
    const vk::BitmapColourTable reread = vk::readBitmapColourTable(written, error);
    if (reread.colours.size() != table.colours.size())
        std::abort();
    for (std::size_t k = 0; k < table.colours.size(); ++k) {
        const vk::BitmapColour& a = table.colours[k];
        const vk::BitmapColour& b = reread.colours[k];
        if (a.red != b.red || a.green != b.green || a.blue != b.blue)
            std::abort();
    }
    return 0;
}
