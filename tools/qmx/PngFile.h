#pragma once
// 8-bit indexed PNG files, read and written with libpng so that the pixel
// values stay the palette indices they are (image libraries that convert
// grey palettes to greyscale lose them).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
// 8-bit indexed PNG is refused.
std::optional<IndexedImage> readIndexedPng(const std::string& path, std::string& error);

// Writes an 8-bit indexed PNG with the given colours (at most 256); when
// `transparent` is set, that index is marked transparent for viewers.
bool writeIndexedPng(const std::string& path, const IndexedImage& image,
                     std::optional<std::uint8_t> transparent, std::string& error);

} // namespace qmx
