// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's lettering: the condensed 7-pixel capitals that its screens are
// lettered in, as one-bit masks, so that text the program shows over the
// game picture matches the artwork.

#include <cstdint>
#include <string_view>
#include <vector>

namespace vk {

// One bit per pixel, row-major: true where a letter has ink.
struct LetterMask {
    int width = 0;
    int height = 0;
    std::vector<bool> ink;

    bool at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height &&
            ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// The text (UTF-8) in capitals with `spacing` blank columns between letters.
// Lower case is drawn as capitals; Å, Ä, Ö and É are known and add two rows
// above the capitals for their accents. Characters without a glyph are left
// out. The mask is 7 rows high (9 with an accent), or empty for no text.
LetterMask letterMask(std::string_view text, int spacing = 1);

// Whether the lettering has a glyph for the (UTF-8) character.
bool hasGlyph(char32_t c);

} // namespace vk
