// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 8-bit indexed PNG files, read and written with libpng so that the pixel
// values stay the palette indices they are (image libraries that convert
// grey palettes to greyscale lose them).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vk {
class OutputFile;
}

namespace qmx {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

struct IndexedImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels; // width x height indices, top row first
    std::vector<Rgb> colours;         // the PLTE chunk
};

// The image, or nothing with `error` saying what is wrong. Anything but an
// 8-bit indexed PNG is refused, and so is a header that claims more pixels
// than the file could hold, before anything is allocated for them.
std::optional<IndexedImage> readIndexedPng(const std::string& path, std::string& error);

// Writes an 8-bit indexed PNG with the given colours (at most 256); when
// `transparent` is set, that index is marked transparent for viewers.
// The file appears whole or not at all: a failure leaves whatever stood at
// the path as it was.
bool writeIndexedPng(const std::string& path, const IndexedImage& image, std::optional<std::uint8_t> transparent,
                     std::string& error);
// The same into an output that the caller commits (or discards).
bool writeIndexedPng(vk::OutputFile& out, const IndexedImage& image, std::optional<std::uint8_t> transparent,
                     std::string& error);

} // namespace qmx
