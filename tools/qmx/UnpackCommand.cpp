#include "qmx/Commands.h"

#include "graphics/BitmapColourTable.h"
#include "graphics/Frame.h"
#include "graphics/PackedImageInspector.h"
#include "graphics/Palette.h"
#include "qmx/PngFile.h"

#include <cstdio>
#include <filesystem>
#include <ostream>

namespace qmx {

namespace {

constexpr const char* unpackHelp =
    "usage: qmx unpack [--palette BMP] FILE DIR\n"
    "\n"
    "Writes every frame of the container FILE as the 8-bit indexed PNG\n"
    "DIR/frame-NNN.png (000 for the first frame), creating DIR if needed. The\n"
    "PNG's pixel values are the stored indices; its colours are the colour table\n"
    "of the 8-bit BMP given with --palette, or else the game's default grey\n"
    "ramp. Index 236 is marked transparent.\n"
    "\n"
    "A damaged container is reported as 'qmx info' does and nothing is written.\n";

std::vector<Rgb> defaultColours()
{
    const vk::Palette ramp;
    std::vector<Rgb> colours;
    for (const vk::PaletteEntry& entry : ramp.entries())
        colours.push_back({entry.red, entry.green, entry.blue});
    return colours;
}

std::string frameFileName(std::size_t index)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%03zu.png", index);
    return name;
}

} // namespace

int runUnpack(const Args& args, std::ostream& out, std::ostream& err)
{
    if (wantsHelp(args)) {
        out << unpackHelp;
        return 0;
    }
    std::string palettePath;
    Args positional;
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (args[k] == "--palette") {
            if (k + 1 == args.size()) {
                err << "qmx unpack: --palette needs a BMP file\n";
                return 2;
            }
            palettePath = args[++k];
        } else {
            positional.push_back(args[k]);
        }
    }
    if (positional.size() != 2) {
        err << "qmx unpack: expects FILE and DIR (try 'qmx unpack --help')\n";
        return 2;
    }
    const std::string& path = positional[0];
    const std::filesystem::path dir = positional[1];

    std::vector<Rgb> colours = defaultColours();
    std::string error;
    if (!palettePath.empty()) {
        const auto bmp = readWholeFile(palettePath, error);
        const vk::BitmapColourTable table
            = bmp ? vk::readBitmapColourTable(*bmp, error) : vk::BitmapColourTable{};
        if (table.colours.empty()) {
            err << "qmx unpack: " << palettePath << ": " << error << '\n';
            return 1;
        }
        // Indices past a short table are shown black.
        colours.assign(256, Rgb{});
        for (std::size_t k = 0; k < table.colours.size(); ++k)
            colours[k] = {table.colours[k].red, table.colours[k].green, table.colours[k].blue};
    }

    const auto bytes = readWholeFile(path, error);
    if (!bytes) {
        err << "qmx unpack: " << path << ": " << error << '\n';
        return 1;
    }
    const vk::ContainerReport report = vk::inspectContainer(*bytes);
    if (report.damage) {
        err << "qmx unpack: " << path << ": ";
        if (report.damage->frameIndex >= 0)
            err << "frame " << report.damage->frameIndex << " at byte " << report.damage->offset << ": ";
        err << report.damage->message << "; nothing written\n";
        return 1;
    }
    std::error_code failure;
    std::filesystem::create_directories(dir, failure);
    if (failure) {
        err << "qmx unpack: " << dir.string() << ": cannot be created (" << failure.message() << ")\n";
        return 1;
    }
    for (std::size_t k = 0; k < report.frames.size(); ++k) {
        const vk::Frame& frame = *report.frames[k].frame;
        const std::string target = (dir / frameFileName(k)).string();
        if (frame.width == 0 || frame.height == 0) {
            // PNG has no empty pictures; such a frame cannot travel this way.
            err << "qmx unpack: " << path << ": warning: frame " << k << " is " << frame.width << " x "
                << frame.height << " pixels; " << target << " not written\n";
            continue;
        }
        IndexedImage image;
        image.width = static_cast<std::uint32_t>(frame.width);
        image.height = static_cast<std::uint32_t>(frame.height);
        image.pixels.assign(frame.pixels, frame.pixels + frame.pixelCount);
        image.colours = colours;
        if (!writeIndexedPng(target, image, vk::transparentIndex, error)) {
            err << "qmx unpack: " << target << ": " << error << '\n';
            return 1;
        }
    }
    return 0;
}

} // namespace qmx
