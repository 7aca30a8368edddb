// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/art/PaletteFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vk::art {

// Turns a colour table into an editable text file and back. The writer puts two "#" lines on top
// and then one line for each index from 0 to 255; the reader skips "#" lines and empty ones, so a
// written file reads back as the same colours. Both throw when the file can't be opened.
void writePaletteFile(const std::string& path, const ColourTable& table)
{
    std::ofstream out(path);
    if (!out)
        throw std::runtime_error("cannot write " + path);
    out << "# Palette \"" << table.name() << "\": index red green blue, one entry a line.\n"
        << "# Entries 0 to " << table.shownCount() - 1
        << " are shown; entry 236 is the transparent index and never shown.\n";
    for (int i = 0; i < 256; ++i) {
        const Rgb& c = table.entries()[static_cast<std::size_t>(i)];
        // Widened to int because a stream prints an 8-bit value as a character, not a number.
        out << i << ' ' << int{c.r} << ' ' << int{c.g} << ' ' << int{c.b} << '\n';
    }
}

std::array<Rgb, 256> readPaletteFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::array<Rgb, 256> colours{};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int i = -1, r = -1, g = -1, b = -1;
        std::string rest;
        // The second extraction must fail: "7 1 2 3 4" is refused because `rest` picks up the 4.
        // The range tests come before the casts below, which would wrap 256 to 0.
        if (!(fields >> i >> r >> g >> b) || (fields >> rest) || i < 0 || i > 255 || r < 0 || r > 255 || g < 0 ||
            g > 255 || b < 0 || b > 255)
            throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": expected \"index r g b\"");
        // A repeated index is accepted, and the last line wins.
        colours[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                                static_cast<std::uint8_t>(b)};
    }
    return colours;
}

} // namespace vk::art
