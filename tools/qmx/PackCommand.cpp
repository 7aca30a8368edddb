// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/OutputFile.h"
#include "core/graphics/PackedImageWriter.h"

#include "tools/qmx/Commands.h"
#include "tools/qmx/PngFile.h"

#include <ostream>

namespace qmx {

namespace {

// Builds one container from a list of indexed PNGs. runPack reads the pictures in argument order
// into memory, packs them in one call and writes the result last, so a refused PNG ends the
// command before OUT is touched.
constexpr const char* packHelp = "usage: qmx pack OUT PNG...\n"
                                 "\n"
                                 "Writes the container OUT with one frame per PNG, in the order given. Each\n"
                                 "PNG must be 8-bit indexed; its pixel values are stored as they are (the\n"
                                 "palette in the PNG is ignored; index 236 is transparent in the game).\n"
                                 "Frames are packed exactly as the game's own pictures are, so a container\n"
                                 "unpacked and packed again is the same, byte for byte.\n"
                                 "\n"
                                 "If any PNG is refused, OUT is neither written nor left behind.\n";

} // namespace

int runPack(const Args& args, std::ostream& out, std::ostream& err)
{
    if (wantsHelp(args)) {
        out << packHelp;
        return 0;
    }
    if (args.size() < 2) {
        err << "qmx pack: expects OUT and at least one PNG (try 'qmx pack --help')\n";
        return 2;
    }
    // Tested before any PNG is opened. The subtraction leaves out OUT and cannot wrap, as there
    // are at least two words here.
    if (args.size() - 1 > 65535) {
        err << "qmx pack: a container holds at most 65535 frames\n";
        return 2;
    }
    const std::string& outPath = args[0];
    std::vector<vk::FramePixels> frames;
    // Starts at 1 because args[0] is OUT; the order of the words becomes the order of the frames.
    for (std::size_t k = 1; k < args.size(); ++k) {
        std::string error;
        auto image = readIndexedPng(args[k], error);
        if (!image) {
            err << "qmx pack: " << args[k] << ": " << error << "; " << outPath << " not written\n";
            return 1;
        }
        vk::FramePixels frame;
        // The casts lose nothing: readIndexedPng refuses a width or height above 65535.
        frame.width = static_cast<std::uint16_t>(image->width);
        frame.height = static_cast<std::uint16_t>(image->height);
        frame.pixels = std::move(image->pixels);
        frames.push_back(std::move(frame));
    }
    std::string error;
    // Written beside OUT and renamed over it, so that a failure never leaves
    // a partial container where the build expects a whole one.
    const std::vector<std::uint8_t> packed = vk::packContainer(frames);
    // The view only points into `packed`, which must stay alive and unchanged until the call
    // returns.
    if (!vk::writeWholeFile(outPath, {reinterpret_cast<const char*>(packed.data()), packed.size()}, error)) {
        err << "qmx pack: " << outPath << ": " << error << '\n';
        return 1;
    }
    return 0;
}

} // namespace qmx
