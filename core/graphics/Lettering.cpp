// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphics/Lettering.h"

#include <algorithm>
#include <string>

namespace vk {

namespace {

using Glyph = LetterGlyph;

// Turns UTF-8 text into a one-bit picture of its letters, using a fixed table of glyphs drawn as
// strings of '#' and '.'. The text is decoded to characters, each character is folded to its
// capital and looked up in the table, and the glyphs found are first measured and then stamped
// side by side into a mask. Characters without a glyph drop out before the measuring, so they take
// neither width nor spacing. The table is the only shared state: it is built once and never
// changed, so pointers into it can be handed out freely.
const std::vector<Glyph>& glyphs()
{
    // Built on the first call and kept until the program ends, which is what lets letterGlyph
    // return addresses of its elements. Rows of one glyph must be equally long: the width is taken
    // from the first row alone, while letterMask copies each row up to its terminating zero, so a
    // longer row would spill into the neighbouring letter or past the mask.
    static const std::vector<Glyph> table{
        {U'A', {".##.", "#..#", "#..#", "####", "#..#", "#..#", "#..#"}},
        {U'B', {"###.", "#..#", "#..#", "###.", "#..#", "#..#", "###."}},
        {U'C', {".##.", "#..#", "#...", "#...", "#...", "#..#", ".##."}},
        {U'D', {"###.", "#..#", "#..#", "#..#", "#..#", "#..#", "###."}},
        {U'E', {"####", "#...", "#...", "###.", "#...", "#...", "####"}},
        {U'F', {"####", "#...", "#...", "###.", "#...", "#...", "#..."}},
        {U'G', {".##.", "#..#", "#...", "#.##", "#..#", "#..#", ".###"}},
        {U'H', {"#..#", "#..#", "#..#", "####", "#..#", "#..#", "#..#"}},
        {U'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
        {U'J', {"..##", "...#", "...#", "...#", "...#", "#..#", ".##."}},
        {U'K', {"#..#", "#..#", "#.#.", "##..", "#.#.", "#..#", "#..#"}},
        {U'L', {"#...", "#...", "#...", "#...", "#...", "#...", "####"}},
        {U'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
        {U'N', {"#..#", "##.#", "##.#", "#.##", "#.##", "#..#", "#..#"}},
        {U'O', {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
        {U'P', {"###.", "#..#", "#..#", "###.", "#...", "#...", "#..."}},
        {U'Q', {".##.", "#..#", "#..#", "#..#", "#..#", "#.#.", ".#.#"}},
        {U'R', {"###.", "#..#", "#..#", "###.", "#.#.", "#..#", "#..#"}},
        {U'S', {".##.", "#..#", "#...", ".##.", "...#", "#..#", ".##."}},
        {U'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {U'U', {"#..#", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
        {U'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
        {U'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
        {U'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
        {U'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
        {U'Z', {"####", "...#", "..#.", ".#..", "#...", "#...", "####"}},
        // Accented capitals keep the full letter and carry the accent in two
        // rows above the capital height.
        {U'Å', {".##.", "....", ".##.", "#..#", "#..#", "####", "#..#", "#..#", "#..#"}},
        {U'Ä', {"#..#", "....", ".##.", "#..#", "#..#", "####", "#..#", "#..#", "#..#"}},
        {U'Ö', {"#..#", "....", ".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
        {U'É', {"..#.", ".#..", "####", "#...", "#...", "###.", "#...", "#...", "####"}},
        // Open, as the score digits draw it, and a column wider than the O
        // so that the two cannot be taken for each other.
        {U'0', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {U'1', {".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"}},
        {U'2', {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"}},
        {U'3', {"###.", "...#", "...#", ".##.", "...#", "...#", "###."}},
        {U'4', {"#..#", "#..#", "#..#", "####", "...#", "...#", "...#"}},
        {U'5', {"####", "#...", "###.", "...#", "...#", "#..#", ".##."}},
        {U'6', {".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."}},
        {U'7', {"####", "...#", "...#", "..#.", "..#.", ".#..", ".#.."}},
        {U'8', {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."}},
        {U'9', {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."}},
        {U' ', {"..", "..", "..", "..", "..", "..", ".."}},
        {U'/', {"..#", "..#", ".#.", ".#.", ".#.", "#..", "#.."}},
        {U'!', {"#", "#", "#", "#", "#", ".", "#"}},
        {U'?', {".##.", "#..#", "...#", "..#.", ".#..", "....", ".#.."}},
        {U'.', {".", ".", ".", ".", ".", ".", "#"}},
        {U',', {"..", "..", "..", "..", "..", ".#", "#."}},
        {U':', {".", ".", "#", ".", ".", "#", "."}},
        {U'-', {"...", "...", "...", "###", "...", "...", "..."}},
        {U'+', {"...", "...", ".#.", "###", ".#.", "...", "..."}},
        {U'\'', {"#", "#", ".", ".", ".", ".", "."}},
        {U'&', {".#..", "#.#.", "#.#.", ".#..", "#.##", "#..#", ".##."}},
        {U'%', {"#..#", "#..#", "...#", "..#.", ".#..", "#..#", "#..#"}},
        {U'(', {".#", "#.", "#.", "#.", "#.", "#.", ".#"}},
        {U')', {"#.", ".#", ".#", ".#", ".#", ".#", "#."}},
        {U'=', {"...", "...", "###", "...", "###", "...", "..."}},
        {U'"', {"#.#", "#.#", "...", "...", "...", "...", "..."}},
        {U'*', {"...", "#.#", ".#.", "###", ".#.", "#.#", "..."}},
        {U'#', {".#.#.", "#####", ".#.#.", ".#.#.", "#####", ".#.#.", "....."}},
        {U'_', {"...", "...", "...", "...", "...", "...", "###"}},
    };
    return table;
}

// The mask height is made from these two numbers, not from the tallest glyph, so a glyph of more
// than 9 rows would start at a negative row in letterMask.
constexpr int capitalHeight = 7;
constexpr int accentRows = 2;

} // namespace

// Each pass consumes at least one byte, so the loop ends on malformed input too. A lead byte at
// the very end of the text fails the bounds test and is replaced, without reading past the end.
std::u32string decodeLetters(std::string_view s)
{
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char32_t>(c);
            i += 1;
        } else if ((c & 0xe0) == 0xc0 && i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xc0) == 0x80) {
            // Five bits come from the lead byte and six from the next: Å is C3 85, so 3 << 6 gives
            // C0, and adding 05 gives U+00C5.
            out += static_cast<char32_t>(((c & 0x1fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3fu));
            i += 2;
        } else {
            // The continuation bytes that follow are swallowed with the bad byte, so a three-byte
            // character such as E2 82 AC yields one replacement, not three. A byte that is not a
            // continuation stays for the next pass: C3 followed by 'A' gives the replacement and
            // then A.
            out += U'\uFFFD';
            ++i;
            while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xc0) == 0x80)
                ++i;
        }
    }
    return out;
}

namespace {

// Only a to z and the four accented letters in the table are folded; anything else passes through
// and matches the table as it is, or not at all.
char32_t upper(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return c - 32;
    switch (c) {
    case U'å': return U'Å';
    case U'ä': return U'Ä';
    case U'ö': return U'Ö';
    case U'é': return U'É';
    default: return c;
    }
}

int glyphWidth(const Glyph& g) { return static_cast<int>(std::string_view(g.rows.front()).size()); }
int glyphHeight(const Glyph& g) { return static_cast<int>(g.rows.size()); }

} // namespace

const LetterGlyph* letterGlyph(char32_t c)
{
    const char32_t wanted = upper(c);
    // A linear search in which the first match wins, so a second entry for the same character
    // would never be used.
    for (const Glyph& g : glyphs())
        if (g.character == wanted)
            return &g;
    return nullptr;
}

bool hasGlyph(char32_t c) { return letterGlyph(c) != nullptr; }

// Two passes over the glyphs: the first fixes the size, the second sets the ink. "Hi!" with
// spacing 1 is 4 + 3 + 1 columns of letters plus 2 gaps, so 10 x 7. A space is a glyph of two
// blank columns and gets gaps on both sides like a letter, so "A B" is 12 wide.
LetterMask letterMask(std::string_view text, int spacing)
{
    std::vector<const Glyph*> letters;
    for (const char32_t c : decodeLetters(text))
        if (const Glyph* g = letterGlyph(c))
            letters.push_back(g);
    LetterMask mask;
    // Without this return, the count of gaps below would be one less than zero.
    if (letters.empty())
        return mask;
    const bool accented =
        std::any_of(letters.begin(), letters.end(), [](const Glyph* g) { return glyphHeight(*g) > capitalHeight; });
    // Negative spacing would make the mask narrower than its letters and let them overlap, so it
    // counts as 0.
    spacing = std::max(0, spacing);
    for (const Glyph* g : letters)
        mask.width += glyphWidth(*g);
    mask.width += spacing * static_cast<int>(letters.size() - 1);
    // One accented letter raises the whole mask to 9 rows; plain capitals beside it then start at
    // row 2 and the accented one at row 0.
    mask.height = capitalHeight + (accented ? accentRows : 0);
    mask.ink.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), false);
    int left = 0;
    for (const Glyph* g : letters) {
        // Every glyph stands on the same base line.
        int y = mask.height - glyphHeight(*g);
        for (const char* row : g->rows) {
            for (int x = 0; row[x] != '\0'; ++x)
                if (row[x] == '#')
                    mask.ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) +
                             static_cast<std::size_t>(left + x)] = true;
            ++y;
        }
        // The last step leaves this beyond the right edge, which is harmless because no glyph
        // follows.
        left += glyphWidth(*g) + spacing;
    }
    return mask;
}

} // namespace vk
