// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/qmx/Commands.h"

#include <fstream>
#include <ostream>

namespace qmx {

namespace {

constexpr const char* toolHelp = "usage: qmx COMMAND ...\n"
                                 "\n"
                                 "Reads and writes packed image containers (.qmx): lists of 8-bit palettised\n"
                                 "frames, each packed with a run-length code.\n"
                                 "\n"
                                 "commands:\n"
                                 "  info FILE                    one line per frame: size, escape, transparency,\n"
                                 "                               box and hot spot; damage is reported\n"
                                 "  unpack [--palette BMP] FILE DIR\n"
                                 "                               each frame as DIR/frame-NNN.png, 8-bit indexed\n"
                                 "  pack OUT PNG...              a container from 8-bit indexed PNGs, in order\n"
                                 "  palette BMP                  the colour table of an 8-bit BMP as 'index r g b'\n"
                                 "\n"
                                 "'qmx COMMAND --help' tells more about one command.\n";

} // namespace

bool wantsHelp(const Args& args)
{
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h")
            return true;
    }
    return false;
}

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return std::nullopt;
    }
    // Read through the stream, not its buffer: a folder opens like a file,
    // and only the stream turns its read error into a flag.
    std::vector<std::uint8_t> bytes;
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    if (in.bad()) {
        error = "cannot be read";
        return std::nullopt;
    }
    return bytes;
}

int runQmx(const Args& args, std::ostream& out, std::ostream& err)
{
    if (args.empty()) {
        err << toolHelp;
        return 2;
    }
    const std::string& command = args.front();
    const Args rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "help") {
        if (command == "help" && !rest.empty())
            return runQmx({rest.front(), "--help"}, out, err);
        out << toolHelp;
        return 0;
    }
    if (command == "info")
        return runInfo(rest, out, err);
    if (command == "unpack")
        return runUnpack(rest, out, err);
    if (command == "pack")
        return runPack(rest, out, err);
    if (command == "palette")
        return runPalette(rest, out, err);
    err << "qmx: unknown command '" << command << "' (try 'qmx --help')\n";
    return 2;
}

} // namespace qmx
