// vk-bmp OUT.bmp PALETTE.txt WIDTH HEIGHT SHOWN: writes a palette bitmap from
// a palette source; its picture is a swatch of the first SHOWN colours.

#include "Bmp.h"
#include "PaletteFile.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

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
        const auto bytes = vk::art::paletteBitmap(vk::art::readPaletteFile(argv[2]), width, height, shown);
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
