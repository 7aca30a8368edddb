// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphics/BitmapColourTable.h"

#include "tools/qmx/Commands.h"

#include <ostream>

namespace qmx {

namespace {

// Prints the colour table of a BMP as text, one entry a line. runPalette reads the file, extracts
// the table and writes index and colour values as decimal numbers.
constexpr const char* paletteHelp = "usage: qmx palette BMP\n"
                                    "\n"
                                    "Prints the colour table of the 8-bit BMP file BMP, one entry a line:\n"
                                    "  INDEX RED GREEN BLUE\n"
                                    "(256 lines for a full table). The game shows entries 0 to 235.\n";

} // namespace

int runPalette(const Args& args, std::ostream& out, std::ostream& err)
{
    if (wantsHelp(args)) {
        out << paletteHelp;
        return 0;
    }
    if (args.size() != 1) {
        err << "qmx palette: expects one BMP (try 'qmx palette --help')\n";
        return 2;
    }
    std::string error;
    const auto bytes = readWholeFile(args[0], error);
    // A failed read gives an empty table, so the one test below covers both steps, which share
    // `error`.
    const vk::BitmapColourTable table = bytes ? vk::readBitmapColourTable(*bytes, error) : vk::BitmapColourTable{};
    if (table.colours.empty()) {
        err << "qmx palette: " << args[0] << ": " << error << '\n';
        return 1;
    }
    for (std::size_t k = 0; k < table.colours.size(); ++k) {
        const vk::BitmapColour& c = table.colours[k];
        // Without unsigned, byte-sized colour values would come out as characters; an orange entry
        // 5 prints as '5 255 128 0'.
        out << k << ' ' << unsigned{c.red} << ' ' << unsigned{c.green} << ' ' << unsigned{c.blue} << '\n';
    }
    return 0;
}

} // namespace qmx
