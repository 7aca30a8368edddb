// SPDX-License-Identifier: GPL-3.0-or-later
// vk-bmp OUT.bmp PALETTE.txt WIDTH HEIGHT SHOWN: writes a palette bitmap (an
// 8-bit uncompressed BMP with a 256-entry colour table) from a palette
// source. The game reads only its colour table; its picture is a swatch of
// the first SHOWN colours, row after row.

#include "core/graphics/BitmapColourTable.h"

#include "tools/art/PaletteFile.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: vk-bmp OUT.bmp PALETTE.txt WIDTH HEIGHT SHOWN\n");
        return 2;
    }
    try {
        const int width = std::stoi(argv[3]);
        const int height = std::stoi(argv[4]);
        const int shown = std::stoi(argv[5]);
        if (width < 1 || height < 1 || shown < 1 || shown > 256)
            throw std::runtime_error("bad size or colour count");
        std::vector<vk::BitmapColour> table;
        for (const vk::art::Rgb& c : vk::art::readPaletteFile(argv[2]))
            table.push_back({c.r, c.g, c.b});
        std::vector<std::uint8_t> swatch(static_cast<std::size_t>(width * height));
        for (std::size_t i = 0; i < swatch.size(); ++i)
            swatch[i] = static_cast<std::uint8_t>(i % static_cast<std::size_t>(shown));
        const auto bytes = vk::writeBitmap(table, width, height, swatch);
        std::ofstream out(argv[1], std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error(std::string("cannot write ") + argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vk-bmp: %s\n", e.what());
        return 1;
    }
    return 0;
}
