// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 8-bit indexed PNG files: the editable form of every frame.

#include "tools/art/Canvas.h"
#include "tools/art/Colours.h"

#include <array>
#include <string>
#include <vector>

namespace vk::art {

// Writes the canvas with the table's 256 colours as its PLTE; index 236 is
// marked fully transparent (tRNS) so that editors show it as empty.
void writeIndexedPng(const std::string& path, const Canvas& canvas, const std::array<Rgb, 256>& colours);

// Reads an 8-bit (or smaller) palette PNG as its raw indices; throws on
// anything else, because a converted picture would lose its indices.
Canvas readIndexedPng(const std::string& path, std::array<Rgb, 256>* colours = nullptr);

} // namespace vk::art

namespace vk::art {

// A true-colour picture (the contact sheet): width x height RGB triples.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    RgbImage(int w, int h, Rgb background);
    void set(int x, int y, Rgb c);
};
void writeRgbPng(const std::string& path, const RgbImage& image);

} // namespace vk::art
