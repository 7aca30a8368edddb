// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's lettering: the condensed 7-pixel capitals that its screens are
// lettered in, as one-bit masks, so that text the program shows over the
// game picture matches the artwork. The art generator draws the screens'
// lettering from the same glyphs.

#include <cstdint>
#include <string>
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

// One character's glyph: rows top to bottom, '#' for ink and '.' for none,
// all of one width; 7 rows, or 9 for a capital with its accent on top.
struct LetterGlyph {
    char32_t character;
    std::vector<const char*> rows;
};

// The glyph drawn for the character (lower case as its capital), or null.
const LetterGlyph* letterGlyph(char32_t c);

// The characters of UTF-8 text; a sequence that is invalid, or beyond the
// two-byte ones the lettering knows, becomes U+FFFD, which has no glyph.
std::u32string decodeLetters(std::string_view text);

} // namespace vk
