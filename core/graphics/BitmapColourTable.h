// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the colour table of an 8-bit BMP file held in memory: the file
// header, the info header and the table, nothing of the picture itself.
//
// Headers are checked against the bytes actually held: a file whose header
// claims a size, an offset or a table that does not fit is refused with a
// message, and nothing beyond the data is ever read.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vk {

struct BitmapColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

struct BitmapColourTable {
    std::int32_t width = 0;
    std::int32_t height = 0;           // as stored: negative for a top-down picture
    std::vector<BitmapColour> colours; // 1 to 256 entries
};

// The colour table, or an empty table (no colours) with `error` set to what
// is wrong with the file.
BitmapColourTable readBitmapColourTable(std::span<const std::uint8_t> file, std::string& error);

// An 8-bit uncompressed BMP with the given colour table (at most 256
// entries) and picture (width x height indices, top row first). Tools and
// tests use it to make bitmaps.
std::vector<std::uint8_t> writeBitmap(std::span<const BitmapColour> colours, std::int32_t width, std::int32_t height,
                                      std::span<const std::uint8_t> pixels);

} // namespace vk
