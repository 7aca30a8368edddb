// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/art/Font.h"

#include <map>
#include <stdexcept>
#include <vector>

namespace vk::art {

namespace {

using Glyph = std::vector<std::string>;

const std::map<char32_t, Glyph>& glyphs()
{
    static const std::map<char32_t, Glyph> table = {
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
        {U'0', {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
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
    };
    return table;
}

std::u32string decode(const std::string& s)
{
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char32_t>(c);
            i += 1;
        } else if ((c & 0xe0) == 0xc0 && i + 1 < s.size()) {
            out += static_cast<char32_t>(((c & 0x1f) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3f));
            i += 2;
        } else {
            throw std::runtime_error("unsupported character in " + s);
        }
    }
    return out;
}

char32_t upper(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return c - 32;
    if (c == U'å')
        return U'Å';
    if (c == U'ä')
        return U'Ä';
    if (c == U'ö')
        return U'Ö';
    if (c == U'é')
        return U'É';
    return c;
}

const Glyph& glyphFor(char32_t c)
{
    const auto it = glyphs().find(upper(c));
    if (it == glyphs().end())
        throw std::runtime_error("no glyph for a character");
    return it->second;
}

// The letters as a one-colour mask at scale 1 (bold applied): 7 rows high,
// or 9 when an accent stands above the capitals.
Canvas mask(const std::string& text, const TextStyle& style)
{
    const std::u32string chars = decode(text);
    int ascent = 0;
    for (char32_t c : chars)
        if (glyphFor(c).size() > 7)
            ascent = 2;
    int w = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        w += static_cast<int>(glyphFor(chars[i])[0].size()) + (style.bold ? 1 : 0);
        if (i + 1 < chars.size())
            w += style.spacing;
    }
    Canvas m(std::max(w, 1), 7 + ascent);
    int x = 0;
    for (char32_t c : chars) {
        const Glyph& g = glyphFor(c);
        const int top = ascent + 7 - static_cast<int>(g.size());
        for (std::size_t row = 0; row < g.size(); ++row)
            for (std::size_t col = 0; col < g[row].size(); ++col)
                if (g[row][col] == '#') {
                    const int y = top + static_cast<int>(row);
                    m.set(x + static_cast<int>(col), y, 1);
                    if (style.bold)
                        m.set(x + static_cast<int>(col) + 1, y, 1);
                }
        x += static_cast<int>(g[0].size()) + (style.bold ? 1 : 0) + style.spacing;
    }
    return m;
}

} // namespace

Canvas renderText(const std::string& text, const TextStyle& style)
{
    const Canvas m = mask(text, style).scaled(style.scaleX, style.scaleY);
    const int pad = (style.outline >= 0 ? 1 : 0);
    const int sx = style.shadow >= 0 ? style.shadowDx : 0;
    const int sy = style.shadow >= 0 ? style.shadowDy : 0;
    Canvas letters(m.width() + 2 * pad, m.height() + 2 * pad);
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            if (m.at(x, y) != clear)
                letters.set(x + pad, y + pad, style.fill ? style.fill(y, m.height()) : 0);
    if (style.outline >= 0)
        letters.outline(static_cast<std::uint8_t>(style.outline), style.outlineDiagonal);
    Canvas out(letters.width() + sx, letters.height() + sy);
    if (style.shadow >= 0)
        out.blit(letters.silhouette(static_cast<std::uint8_t>(style.shadow)), sx, sy);
    out.blit(letters, 0, 0);
    return out;
}

int textWidth(const std::string& text, const TextStyle& style) { return renderText(text, style).width(); }

void drawText(Canvas& target, const std::string& text, const TextStyle& style, int x, int y)
{
    target.blit(renderText(text, style), x, y);
}

void drawTextCentred(Canvas& target, const std::string& text, const TextStyle& style, int cx, int y)
{
    const Canvas t = renderText(text, style);
    target.blit(t, cx - t.width() / 2, y);
}

TextStyle plain(std::uint8_t colour)
{
    TextStyle s;
    s.fill = [colour](int, int) { return colour; };
    return s;
}

} // namespace vk::art
