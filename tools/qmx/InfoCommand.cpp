// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphics/PackedImageInspector.h"

#include "tools/qmx/Commands.h"

#include <ostream>

namespace qmx {

namespace {

// Lists the frames of one container and reports what is wrong with it. runInfo loads the file with
// readWholeFile, has vk::inspectContainer examine it, and then only formats the report. Frame
// lines go to `out`, warnings and damage to `err`, so the listing can be redirected on its own.
// Damage gives status 1, while warnings leave it at 0.
constexpr const char* infoHelp = "usage: qmx info FILE\n"
                                 "\n"
                                 "Prints one line per frame of the container FILE:\n"
                                 "  frame INDEX: WIDTH x HEIGHT, escape E, opaque|transparent,\n"
                                 "    box LEFT TOP RIGHT BOTTOM, hot spot X Y\n"
                                 "The box is inclusive and covers the pixels other than 236; a frame\n"
                                 "without visible pixels has the empty box WIDTH HEIGHT -1 -1.\n"
                                 "\n"
                                 "A damaged container is reported with the frame and byte offset where\n"
                                 "the damage begins, and the exit status is 1. Bytes after the last frame\n"
                                 "are reported as a warning.\n";

} // namespace

int runInfo(const Args& args, std::ostream& out, std::ostream& err)
{
    // Tested before the count, because '--help' alone would otherwise pass as the FILE.
    if (wantsHelp(args)) {
        out << infoHelp;
        return 0;
    }
    if (args.size() != 1) {
        err << "qmx info: expects one FILE (try 'qmx info --help')\n";
        return 2;
    }
    const std::string& path = args[0];
    std::string error;
    const auto bytes = readWholeFile(path, error);
    if (!bytes) {
        err << "qmx info: " << path << ": " << error << '\n';
        return 1;
    }
    const vk::ContainerReport report = vk::inspectContainer(*bytes);
    // Runs before the damage is looked at, so the frames in the report are listed for a damaged
    // container too.
    for (std::size_t k = 0; k < report.frames.size(); ++k) {
        const vk::InspectedFrame& inspected = report.frames[k];
        const vk::Frame& f = *inspected.frame;
        // The stream would print a byte-sized escape as a character; unsigned makes it a number.
        out << "frame " << k << ": " << f.width << " x " << f.height << ", escape " << unsigned{inspected.escape}
            << ", " << (f.hasTransparent ? "transparent" : "opaque") << ", box " << f.boxLeft << ' ' << f.boxTop << ' '
            << f.boxRight << ' ' << f.boxBottom << ", hot spot " << f.hotSpotX << ' ' << f.hotSpotY << '\n';
        if (inspected.runCut)
            err << "qmx info: " << path << ": warning: frame " << k << " at byte " << inspected.offset
                << ": a run overfills the frame and is cut at its last pixel\n";
    }
    if (report.damage) {
        const vk::ContainerDamage& damage = *report.damage;
        err << "qmx info: " << path << ": ";
        // 0 is a real frame, so a negative index stands for damage that belongs to no frame.
        if (damage.frameIndex >= 0)
            err << "frame " << damage.frameIndex << " at byte " << damage.offset << ": ";
        else
            err << "at byte " << damage.offset << ": ";
        err << damage.message << '\n';
        return 1;
    }
    // The offset is counted back from the end: 24 extra bytes in a file of 1000 begin at byte 976.
    if (report.trailingBytes > 0)
        err << "qmx info: " << path << ": warning: " << report.trailingBytes << " bytes after the last frame (at byte "
            << bytes->size() - report.trailingBytes << ") are not part of the container\n";
    return 0;
}

} // namespace qmx
