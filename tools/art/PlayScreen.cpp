// SPDX-License-Identifier: GPL-3.0-or-later
// The play screen: a stone floor under the board, and below it the panel
// with the score, the tries, the digit panel's slot and the portrait bezel,
// all laid out where the game draws its numbers and pictures.

#include "tools/art/Drawing.h"
#include "tools/art/Pictures.h"

namespace vk::art {

namespace {

void floorTile(Canvas& s, const ColourTable& c, int col, int row)
{
    const int x0 = col * 32;
    const int y0 = row * 32;
    const int base = 5 + static_cast<int>(pixelHash(col, row, 7) % 2);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int shade = base;
            // Worn patches: a few darker 2 x 2 flecks.
            if (pixelHash((x0 + x) / 2, (y0 + y) / 2, 3) % 23 == 0)
                shade = base - 1;
            if (x == 0 || y == 0)
                shade = base + 2;
            if (x == 31 || y == 31)
                shade = 1;
            if ((x == 30 && y > 0) || (y == 30 && x > 0))
                shade = base - 2;
            s.set(x0 + x, y0 + y, c("floor", shade));
        }
    // An occasional hairline crack or a tuft of moss in the joint.
    const unsigned h = pixelHash(col, row, 11);
    if (h % 9 == 0) {
        int x = x0 + 6 + static_cast<int>(h % 17);
        for (int y = y0 + 4; y < y0 + 10; ++y) {
            s.set(x, y, c("floor", base - 2));
            if ((y + col) % 3 == 0)
                x += (h & 64) ? 1 : -1;
        }
    }
    if (h % 7 == 3) {
        const int mx = x0 + 4 + static_cast<int>(h % 21);
        s.set(mx, y0 + 31, c("moss", 4));
        s.set(mx + 1, y0 + 31, c("moss", 6));
        s.set(mx + 1, y0 + 30, c("moss", 5));
        s.set(mx + 2, y0 + 31, c("moss", 3));
    }
}

void label(Canvas& s, const ColourTable& c, const std::string& text, int x, int y)
{
    TextStyle t = plain(c("gold", 9));
    t.shadow = c("panel", 0);
    drawText(s, text, t, x, y);
}

void labelCentred(Canvas& s, const ColourTable& c, const std::string& text, int cx, int y)
{
    TextStyle t = plain(c("gold", 9));
    t.shadow = c("panel", 0);
    drawTextCentred(s, text, t, cx, y);
}

Canvas background(const ColourTable& c)
{
    Canvas s(320, 400, c("panel", 4));
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col)
            floorTile(s, c, col, row);

    // The panel: a gold trim under the board, then brushed violet metal.
    s.hline(0, 319, 320, c("gold", 10));
    s.hline(0, 319, 321, c("gold", 7));
    s.hline(0, 319, 322, c("gold", 4));
    s.hline(0, 319, 323, c("ink", 0));
    for (int y = 324; y < 400; ++y)
        for (int x = 0; x < 320; ++x)
            s.set(x, y, c("panel", (y % 4 == 0 && pixelHash(x / 8, y, 5) % 3 == 0) ? 5 : 4));
    for (const auto& [rx, ry] : {std::pair{4, 328}, {315, 328}, {4, 394}, {315, 394}}) {
        s.set(rx, ry, c("panel", 10));
        s.set(rx + 1, ry + 1, c("panel", 1));
    }

    // Score: the digits end at x 210 on rows 331 to 348.
    bevel(s, 104, 328, 110, 24, c("panel", 8), c("panel", 1), c("led", 0), true);
    label(s, c, "POÄNG/SCORE", 12, 334);

    // The digit panel's slot: six places from x 102 to 210, rows 367 to 390.
    bevel(s, 98, 363, 117, 32, c("panel", 8), c("panel", 1), c("steel", 0), true);
    s.vline(156, 366, 391, c("steel", 1));
    label(s, c, "NUMRET/NUMBER", 12, 375);

    // The portrait at (220, 344) reaches the screen's bottom edge, so it
    // carries its own frame; the panel only rings its top and sides.
    s.rect(218, 342, 66, 58, c("gold", 4));
    s.rect(219, 343, 64, 57, c("ink", 0));

    // Tries: one digit at x 289 to 304, rows 363 to 380, with its label in
    // the clear column right of the portrait.
    bevel(s, 286, 360, 22, 24, c("panel", 8), c("panel", 1), c("led", 0), true);
    labelCentred(s, c, "LIV", 298, 335);
    labelCentred(s, c, "TRIES", 298, 346);

    // The game's name over the portrait, bright enough to read at 1x.
    TextStyle name = plain(c("gold", 11));
    name.shadow = c("ink", 0);
    drawTextCentred(s, "VINDELKAST", name, 251, 330);
    return s;
}

Canvas portrait(const ColourTable& c, int character)
{
    Canvas p(62, 56);
    // A backdrop that tells the two apart: warm for the strong one, cool
    // and bright for the quick one.
    const std::string ramp = character == 0 ? "red" : "cyan";
    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 62; ++x) {
            const bool band = ((x + y) / 6) % 2 == 0;
            p.set(x, y, c(ramp, (character == 0 ? 3 : 2) + (band ? 1 : 0) + (y < 28 ? 1 : 0)));
        }
    // Head and shoulders of the front view, three times over, from the top
    // of the figure down (the quick one is shorter).
    const Canvas figure = characterFigure(c, character, 1, 0);
    int top = 0;
    while (top < 31 && [&] {
        for (int x = 0; x < 32; ++x)
            if (figure.at(x, top) != clear)
                return false;
        return true;
    }())
        ++top;
    const Canvas bust = figure.cropped(6, top, 20, 19).scaled(3, 3);
    p.blit(bust, 1, 2);
    // A gold frame lit from the top left, then an ink line round the picture.
    p.frame(0, 0, 62, 56, c("gold", 4));
    p.hline(0, 60, 0, c("gold", 9));
    p.vline(0, 0, 54, c("gold", 9));
    p.frame(1, 1, 60, 54, c("gold", 7));
    p.frame(2, 2, 58, 52, c("ink", 0));
    return p;
}

// The caption stays where the game draws it; the line under it tells the
// player what ends the picture.
Canvas gameOver(const ColourTable& c)
{
    Canvas g(180, 24, c("red", 3));
    for (int y = 0; y < 24; ++y)
        g.hline(0, 179, y, c("red", y < 3 ? 5 : y > 20 ? 2 : 3));
    g.frame(0, 0, 180, 24, c("ink", 0));
    g.frame(1, 1, 178, 22, c("gold", 8));
    g.hline(2, 177, 22, c("gold", 4));
    TextStyle t = shinyText(c, "gold", 11, 6, 1, c("ink", 0), c("red", 1));
    t.bold = true;
    drawTextCentred(g, "SPELET SLUT/GAME OVER", t, 90, 2);
    g.hline(24, 155, 13, c("red", 1));
    TextStyle hint = plain(c("gold", 11));
    hint.shadow = c("red", 0);
    drawTextCentred(g, "TRYCK MELLANSLAG/PRESS SPACE", hint, 90, 14);
    return g;
}

} // namespace

Frames playScreen(const ColourTable& c) { return {background(c), portrait(c, 0), portrait(c, 1), gameOver(c)}; }

} // namespace vk::art
