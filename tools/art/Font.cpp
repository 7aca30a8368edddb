// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/art/Font.h"

#include "core/graphics/Lettering.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vk::art {

namespace {

using Glyph = LetterGlyph;

// Every character of the artwork's text must have its glyph: a missing
// one would quietly leave a gap in a picture.
const Glyph& glyphFor(char32_t c)
{
    const Glyph* glyph = letterGlyph(c);
    if (glyph == nullptr)
        throw std::runtime_error("no glyph for a character");
    return *glyph;
}

// The first row sets the advance, so a wider row further down would run into the next letter.
int glyphWidth(const Glyph& g) { return static_cast<int>(std::string_view(g.rows.front()).size()); }

std::u32string decode(const std::string& s)
{
    std::u32string out = decodeLetters(s);
    if (out.find(U'\uFFFD') != std::u32string::npos)
        throw std::runtime_error("unsupported character in " + s);
    return out;
}

// The letters as a one-colour mask at scale 1 (bold applied): 7 rows high,
// or 9 when an accent stands above the capitals.
Canvas mask(const std::string& text, const TextStyle& style)
{
    const std::u32string chars = decode(text);
    int ascent = 0;
    for (char32_t c : chars)
        if (glyphFor(c).rows.size() > 7)
            ascent = 2;
    // Spacing counts only between letters: two plain letters 5 wide with spacing 1 give 5 + 1 + 5
    // = 11.
    int w = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        w += glyphWidth(glyphFor(chars[i])) + (style.bold ? 1 : 0);
        if (i + 1 < chars.size())
            w += style.spacing;
    }
    // Empty text still yields a blank canvas one column wide.
    Canvas m(std::max(w, 1), 7 + ascent);
    int x = 0;
    for (char32_t c : chars) {
        const Glyph& g = glyphFor(c);
        // Glyphs share a baseline: beside a 9-row accented capital, a 7-row letter starts at row
        // 2.
        const int top = ascent + 7 - static_cast<int>(g.rows.size());
        for (std::size_t row = 0; row < g.rows.size(); ++row)
            for (std::size_t col = 0; g.rows[row][col] != '\0'; ++col)
                if (g.rows[row][col] == '#') {
                    const int y = top + static_cast<int>(row);
                    m.set(x + static_cast<int>(col), y, 1);
                    if (style.bold)
                        m.set(x + static_cast<int>(col) + 1, y, 1);
                }
        x += glyphWidth(g) + (style.bold ? 1 : 0) + style.spacing;
    }
    return m;
}

} // namespace

Canvas renderText(const std::string& text, const TextStyle& style)
{
    // Scaling comes before the outline and shadow, so their thickness and offset stay in final
    // pixels at any scale.
    const Canvas m = mask(text, style).scaled(style.scaleX, style.scaleY);
    const int pad = (style.outline >= 0 ? 1 : 0);
    const int sx = style.shadow >= 0 ? style.shadowDx : 0;
    const int sy = style.shadow >= 0 ? style.shadowDy : 0;
    Canvas letters(m.width() + 2 * pad, m.height() + 2 * pad);
    // The fill gets the row within the scaled letters, leaving out the outline's padding; without
    // a fill the letters take colour 0.
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            if (m.at(x, y) != clear)
                letters.set(x + pad, y + pad, style.fill ? style.fill(y, m.height()) : 0);
    if (style.outline >= 0)
        letters.outline(static_cast<std::uint8_t>(style.outline), style.outlineDiagonal);
    // An 11 x 7 mask at scale 2 is 22 x 14, then 24 x 16 with an outline and 25 x 17 with a shadow
    // at (1, 1).
    Canvas out(letters.width() + sx, letters.height() + sy);
    // The silhouette is taken after outlining, so the shadow includes the outline; it goes down
    // first so that the letters cover it.
    if (style.shadow >= 0)
        out.blit(letters.silhouette(static_cast<std::uint8_t>(style.shadow)), sx, sy);
    out.blit(letters, 0, 0);
    return out;
}

// Renders the whole text to measure it, so the width includes outline and shadow, and unsupported
// characters throw here too.
int textWidth(const std::string& text, const TextStyle& style) { return renderText(text, style).width(); }

// With an outline, (x, y) is the corner of its padding, and the letters start one pixel further
// in.
void drawText(Canvas& target, const std::string& text, const TextStyle& style, int x, int y)
{
    target.blit(renderText(text, style), x, y);
}

void drawTextCentred(Canvas& target, const std::string& text, const TextStyle& style, int cx, int y)
{
    const Canvas t = renderText(text, style);
    // Outline and shadow count towards the centring: a picture 25 wide starts at cx - 12.
    target.blit(t, cx - t.width() / 2, y);
}

// Keeps the default of no outline or shadow; callers may set them, or the scale, on the returned
// style.
TextStyle plain(std::uint8_t colour)
{
    TextStyle s;
    s.fill = [colour](int, int) { return colour; };
    return s;
}

} // namespace vk::art
