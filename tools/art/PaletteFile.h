// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editable source of a palette: a text file of "index r g b" lines.

#include "tools/art/Colours.h"

#include <array>
#include <string>

namespace vk::art {

void writePaletteFile(const std::string& path, const ColourTable& table);
// Entries not listed stay black. Throws on a malformed line.
std::array<Rgb, 256> readPaletteFile(const std::string& path);

} // namespace vk::art
