// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's lettering: the core's condensed 7-pixel capitals (drawn for
// this game; no outside font is used), rendered at any whole-pixel scale
// with fill ramps, outlines and drop shadows.

#include "tools/art/Canvas.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vk::art {

struct TextStyle {
    int scaleX = 1;
    int scaleY = 1;
    bool bold = false; // every stroke one pixel wider (to the right)
    int spacing = 1;   // blank columns between letters, before scaling
    // Fill colour by the row within the text (0 .. height-1) and its height.
    std::function<std::uint8_t(int row, int height)> fill;
    int outline = -1; // outline colour, or -1 for none
    bool outlineDiagonal = true;
    int shadow = -1; // shadow colour, or -1 for none
    int shadowDx = 1;
    int shadowDy = 1;
};

// Text is UTF-8; letters are drawn as capitals, and Å, Ä, Ö, É are known.
// Text with an accented capital is two rows taller, the accents on top.
Canvas renderText(const std::string& text, const TextStyle& style);
int textWidth(const std::string& text, const TextStyle& style);

// Draws the text centred on column cx with its top at y.
void drawTextCentred(Canvas& target, const std::string& text, const TextStyle& style, int cx, int y);
void drawText(Canvas& target, const std::string& text, const TextStyle& style, int x, int y);

TextStyle plain(std::uint8_t colour);

} // namespace vk::art
