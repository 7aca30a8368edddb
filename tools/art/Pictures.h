// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every frame of the game's eleven packed image containers, drawn in the
// colours of the palette that the game shows them with.

#include "tools/art/Canvas.h"
#include "tools/art/Colours.h"

#include <vector>

namespace vk::art {

using Frames = std::vector<Canvas>;

// Play palette (bitmap 139).
Frames numberDigits(const ColourTable& c);    // 246
Frames panelDigits(const ColourTable& c);     // 256
Frames strongCharacter(const ColourTable& c); // 257
Frames quickCharacter(const ColourTable& c);  // 258
Frames ghost(const ColourTable& c);           // 259
Frames boxTiles(const ColourTable& c);        // 260
Frames sparkle(const ColourTable& c);         // 261
Frames cherries(const ColourTable& c);        // 262
Frames playScreen(const ColourTable& c);      // 263
// Title palette (bitmap 140).
Frames titleScreen(const ColourTable& c); // 264
// Between-levels palette (bitmap 141).
Frames levelScreen(const ColourTable& c); // 265

// A frame of a character set padded into a 32 x 32 cell with its feet at the
// bottom, shared by the play sprites, the title screen and the portraits.
Canvas characterFigure(const ColourTable& c, int character, int direction, int pose);

} // namespace vk::art
