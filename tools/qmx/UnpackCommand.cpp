// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/OutputFile.h"
#include "core/graphics/BitmapColourTable.h"
#include "core/graphics/Frame.h"
#include "core/graphics/PackedImageInspector.h"
#include "core/graphics/Palette.h"

#include "tools/qmx/Commands.h"
#include "tools/qmx/PngFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>

namespace qmx {

namespace {

// Writes the frames of a container as numbered PNG files that share one palette. runUnpack settles
// the colours, inspects the container, decides which frames can become files and looks for
// leftovers in the folder, all before it creates anything. It then writes and closes the outputs
// in a first pass and commits them in a second. The set `written` ties these steps together: it
// holds the frame indices that get a file.
constexpr const char* unpackHelp = "usage: qmx unpack [--palette BMP] FILE DIR\n"
                                   "\n"
                                   "Writes every frame of the container FILE as the 8-bit indexed PNG\n"
                                   "DIR/frame-NNN.png (000 for the first frame), creating DIR if needed. The\n"
                                   "PNG's pixel values are the stored indices; its colours are the colour table\n"
                                   "of the 8-bit BMP given with --palette, or else the game's default grey\n"
                                   "ramp. Index 236 is marked transparent.\n"
                                   "\n"
                                   "A damaged container is reported as 'qmx info' does and nothing is written.\n"
                                   "Nothing is written either when DIR holds frames that this container would\n"
                                   "not replace (from an earlier unpack of a larger one), or when any frame\n"
                                   "cannot be written: the frames appear all together or not at all.\n";

std::vector<Rgb> defaultColours()
{
    const vk::Palette ramp;
    std::vector<Rgb> colours;
    for (const vk::PaletteEntry& entry : ramp.entries())
        colours.push_back({entry.red, entry.green, entry.blue});
    return colours;
}

// Three digits are the least, not the most: 7 gives frame-007.png and 1234 gives frame-1234.png.
// Even a 20-digit index fits, with 30 characters and the final zero.
std::string frameFileName(std::size_t index)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%03zu.png", index);
    return name;
}

// The index of a file named as unpack names its frames, if it is one.
std::optional<std::size_t> frameIndexOf(const std::string& name)
{
    constexpr std::string_view prefix = "frame-";
    constexpr std::string_view suffix = ".png";
    // The shortest match has 6 + 3 + 4 = 13 characters, which also keeps the length of the digits
    // below from wrapping.
    if (name.size() < prefix.size() + 3 + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return std::nullopt;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    std::size_t index = 0;
    for (const char c : digits) {
        // The bound is tested before each multiplication, so `index` stays at or below 10 000 009
        // and cannot overflow.
        if (c < '0' || c > '9' || index > 1'000'000)
            return std::nullopt;
        index = index * 10 + static_cast<std::size_t>(c - '0');
    }
    // Building the name again rejects other spellings: 'frame-0007.png' reads as 7, but 7 is
    // written 'frame-007.png'.
    return frameFileName(index) == name ? std::optional(index) : std::nullopt;
}

// Frame files in `dir` that this unpack would not replace: left there, they
// would join the frames of this container in a later 'pack DIR/frame-*.png'.
std::vector<std::string> strayFrames(const std::filesystem::path& dir, const std::set<std::size_t>& written)
{
    std::vector<std::string> stray;
    std::error_code failure;
    // The error_code forms end the walk on a failure instead of throwing.
    for (std::filesystem::directory_iterator it(dir, failure), end; !failure && it != end; it.increment(failure)) {
        const std::optional<std::size_t> index = frameIndexOf(it->path().filename().string());
        if (index && !written.contains(*index))
            stray.push_back(it->path().filename().string());
    }
    // A directory is listed in no fixed order; sorting makes the name shown by runUnpack
    // repeatable. The order is by text, so frame-1000.png comes before frame-999.png.
    std::sort(stray.begin(), stray.end());
    return stray;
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
    // --palette may stand anywhere, and the last one wins. Every other word counts as positional,
    // so a mistyped option shows up as a wrong count.
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (args[k] == "--palette") {
            if (k + 1 == args.size()) {
                err << "qmx unpack: --palette needs a BMP file\n";
                return 2;
            }
            // Moves past the value, so that it is not taken for FILE or DIR.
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
        const vk::BitmapColourTable table = bmp ? vk::readBitmapColourTable(*bmp, error) : vk::BitmapColourTable{};
        if (table.colours.empty()) {
            err << "qmx unpack: " << palettePath << ": " << error << '\n';
            return 1;
        }
        // Indices past a short table are shown black.
        colours.assign(256, Rgb{});
        // A table of 16 colours fills entries 0 to 15 and leaves 16 to 255 black.
        for (std::size_t k = 0; k < table.colours.size(); ++k)
            colours[k] = {table.colours[k].red, table.colours[k].green, table.colours[k].blue};
    }

    const auto bytes = readWholeFile(path, error);
    if (!bytes) {
        err << "qmx unpack: " << path << ": " << error << '\n';
        return 1;
    }
    const vk::ContainerReport report = vk::inspectContainer(*bytes);
    // Unlike 'qmx info', which still lists frames, this stops at damage before the folder is
    // looked at.
    if (report.damage) {
        err << "qmx unpack: " << path << ": ";
        if (report.damage->frameIndex >= 0)
            err << "frame " << report.damage->frameIndex << " at byte " << report.damage->offset << ": ";
        err << report.damage->message << "; nothing written\n";
        return 1;
    }
    std::set<std::size_t> written;
    for (std::size_t k = 0; k < report.frames.size(); ++k) {
        const vk::Frame& frame = *report.frames[k].frame;
        if (frame.width == 0 || frame.height == 0) {
            // PNG has no empty pictures; such a frame cannot travel this way.
            err << "qmx unpack: " << path << ": warning: frame " << k << " is " << frame.width << " x " << frame.height
                << " pixels; " << (dir / frameFileName(k)).string() << " not written\n";
            // The frame stays out of `written` and the later ones keep their container index, so
            // the file numbers have a gap. An old file with this number in DIR then counts as a
            // stray.
            continue;
        }
        written.insert(k);
    }
    // A DIR that does not exist yet can hold no strays. This has to come before
    // create_directories, so that a refusal creates nothing.
    if (std::filesystem::is_directory(dir)) {
        const std::vector<std::string> stray = strayFrames(dir, written);
        if (!stray.empty()) {
            err << "qmx unpack: " << dir.string() << ": holds " << stray.size() << " frame"
                << (stray.size() == 1 ? "" : "s") << " that this container does not have (" << stray.front()
                << (stray.size() > 1 ? ", ..." : "") << "); nothing written (choose an empty folder)\n";
            return 1;
        }
    }
    std::error_code failure;
    std::filesystem::create_directories(dir, failure);
    // `failure` is tested, not the return value, which is false for a folder that already exists.
    if (failure) {
        err << "qmx unpack: " << dir.string() << ": cannot be created (" << failure.message() << ")\n";
        return 1;
    }
    // Every frame is written beside its place first; only when all are
    // whole do they replace what stood there.
    std::vector<vk::OutputFile> outputs;
    for (const std::size_t k : written) {
        const vk::Frame& frame = *report.frames[k].frame;
        const std::string target = (dir / frameFileName(k)).string();
        IndexedImage image;
        image.width = static_cast<std::uint32_t>(frame.width);
        image.height = static_cast<std::uint32_t>(frame.height);
        image.pixels.assign(frame.pixels, frame.pixels + frame.pixelCount);
        image.colours = colours;
        // The reference holds only until the next emplace_back, which may move the vector's
        // elements; it is not kept beyond this round.
        vk::OutputFile& file = outputs.emplace_back();
        if (!file.open(target, error) || !writeIndexedPng(file, image, vk::transparentIndex, error)) {
            // Returning drops `outputs` with none of them committed, so the frames already in DIR
            // stay as they were.
            err << "qmx unpack: " << target << ": " << error << "; nothing written\n";
            return 1;
        }
        // A full disk often shows only when the file is closed: close now,
        // while nothing has been put in place.
        if (!file.close(error)) {
            err << "qmx unpack: " << target << ": " << error << "; nothing written\n";
            return 1;
        }
    }
    // Reached only when each output has been written and closed. Commits go in index order and
    // stop at the first failure; the message does not say 'nothing written', since earlier frames
    // are in place by then.
    for (vk::OutputFile& file : outputs) {
        if (!file.commit(error)) {
            err << "qmx unpack: " << file.target() << ": " << error << '\n';
            return 1;
        }
    }
    return 0;
}

} // namespace qmx
