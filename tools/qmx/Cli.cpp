// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/qmx/Commands.h"

#include <filesystem>
#include <fstream>
#include <new>
#include <ostream>

namespace qmx {

namespace {

// Turns the words of the command line into one call to a command function and its exit status.
// runQmx is the outer layer: it calls runCommand and turns escaping exceptions into a message and
// status 1. runCommand takes off the first word and hands the rest to the command it names. The
// commands come back here for two shared helpers, the test for a help option and the bounded file
// reader.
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

// The option counts at any position, so 'info a.qmx -h' prints help and opens nothing.
bool wantsHelp(const Args& args)
{
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h")
            return true;
    }
    return false;
}

// An empty file gives an empty vector, not nullopt, so callers test the optional. `error` leaves
// out the path, which the caller puts in front.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::string& error)
{
    const auto tooLarge = [&error](std::uintmax_t size) {
        error = "is larger than any container or bitmap can be (" + std::to_string(size) + " bytes, at most " +
            std::to_string(maxInputBytes) + ")";
        return std::nullopt;
    };
    // With an error_code, file_size does not throw for a pipe or a missing file. Its result then
    // is the largest uintmax_t, so the limit test must look at noSize first.
    std::error_code noSize;
    const std::uintmax_t size = std::filesystem::file_size(path, noSize);
    // A regular file is judged by its size before a byte is read; a pipe
    // only as it is read.
    if (!noSize && size > maxInputBytes)
        return tooLarge(size);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return std::nullopt;
    }
    try {
        std::vector<std::uint8_t> bytes;
        if (!noSize)
            bytes.reserve(static_cast<std::size_t>(size));
        // Read through the stream, not its buffer: a folder opens like a
        // file, and only the stream turns its read error into a flag.
        char chunk[4096];
        // The last, partial chunk makes read() fail, yet its bytes count: 10 000 bytes arrive as
        // 4096, 4096 and 1808, and gcount() is 0 on the fourth try.
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
            bytes.insert(bytes.end(), chunk, chunk + in.gcount());
            // Needed even after the size test, since a pipe has no size and a file can grow while
            // it is read.
            if (bytes.size() > maxInputBytes)
                return tooLarge(bytes.size());
        }
        // Reaching the end sets eof and fail but not bad, so bad alone tells a read error.
        if (in.bad()) {
            error = "cannot be read";
            return std::nullopt;
        }
        return bytes;
    } catch (const std::bad_alloc&) {
        error = "does not fit in the memory this process may use (" + std::to_string(size) + " bytes)";
        return std::nullopt;
    }
}

int runQmx(const Args& args, std::ostream& out, std::ostream& err)
{
    // Whatever a command meets (a file system error, memory running out
    // while a picture is packed), qmx ends with a message, not an abort.
    try {
        return runCommand(args, out, err);
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler has to come first.
        err << "qmx: out of memory\n";
    } catch (const std::exception& failure) {
        err << "qmx: " << failure.what() << '\n';
    }
    return 1;
}

int runCommand(const Args& args, std::ostream& out, std::ostream& err)
{
    if (args.empty()) {
        err << toolHelp;
        return 2;
    }
    const std::string& command = args.front();
    const Args rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "help") {
        // 'help pack' runs as 'pack --help'. 'help help' ends too: it becomes 'help --help', then
        // '--help --help', which prints the general help.
        if (command == "help" && !rest.empty())
            return runCommand({rest.front(), "--help"}, out, err);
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
