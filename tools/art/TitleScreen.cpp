// SPDX-License-Identifier: GPL-3.0-or-later
// The title screen: the game's name over a sunset sky, the two characters
// on a stage where the marker points at them, and the prompt strip's band.
// The marker bobs over x 120 and x 280 between rows 67 and 168, so the sky
// there is kept clear and the characters stand just below it.

#include "tools/art/Drawing.h"
#include "tools/art/Pictures.h"

#include <cmath>

namespace vk::art {

namespace {

constexpr int stageTop = 240;

void sky(Canvas& s, const ColourTable& c)
{
    const int shades = c.shades("sky");
    for (int y = 0; y < stageTop; ++y) {
        // Bands of the ramp with a two-row checker dither between them.
        const double pos = static_cast<double>(y) / stageTop * (shades - 1);
        const int band = static_cast<int>(pos);
        const double f = pos - band;
        for (int x = 0; x < 320; ++x) {
            const bool up = f > 0.75 && (x + y) % 2 == 0;
            s.set(x, y, c("sky", band + (up ? 1 : 0)));
        }
    }
    // Stars, thinning out towards the horizon.
    for (int y = 2; y < 150; ++y)
        for (int x = 2; x < 318; ++x) {
            const unsigned h = pixelHash(x, y, 21);
            if (h % (180 + static_cast<unsigned>(y) * 6) != 0)
                continue;
            s.set(x, y, h % 3 == 0 ? c("gold", 10) : c("grey", 10));
            if (h % 5 == 0) {
                s.set(x - 1, y, c("sky", 6));
                s.set(x + 1, y, c("sky", 6));
                s.set(x, y - 1, c("sky", 6));
                s.set(x, y + 1, c("sky", 6));
            }
        }
    // Far hills against the sunset.
    for (int x = 0; x < 320; ++x) {
        const double ridge = 212 + 9 * std::sin(x * 0.031) + 5 * std::sin(x * 0.083 + 1.3);
        for (int y = static_cast<int>(ridge); y < stageTop; ++y)
            s.set(x, y, c("violet", y < ridge + 2 ? 2 : 1));
    }
}

void stage(Canvas& s, const ColourTable& c)
{
    for (int y = stageTop; y < 400; ++y)
        for (int x = 0; x < 320; ++x) {
            const int plank = (y - stageTop) / 7;
            int shade = 4 + (plank % 2);
            if ((y - stageTop) % 7 == 0)
                shade = 2;
            else if ((x + plank * 37) % 61 == 0)
                shade = 2;
            s.set(x, y, c("stage", shade));
        }
    s.hline(0, 319, stageTop, c("stage", 8));
    s.hline(0, 319, stageTop + 1, c("stage", 6));
    // Spotlights on the two places.
    for (int cx : {120, 280})
        for (int y = stageTop - 4; y < stageTop + 12; ++y)
            for (int x = cx - 40; x <= cx + 40; ++x) {
                const double u = (x + 0.5 - cx) / 38.0;
                const double v = (y + 0.5 - (stageTop + 4)) / 8.0;
                if (u * u + v * v <= 1.0 && y > stageTop + 1)
                    s.set(x, y, c("stage", (u * u + v * v < 0.45) ? 9 : 7));
            }
}

void characters(Canvas& s, const ColourTable& c)
{
    for (int ch = 0; ch < 2; ++ch) {
        const int cx = ch == 0 ? 120 : 280;
        const Canvas big = characterFigure(c, ch, 1, 0).scaled(2, 2);
        // A soft shadow under the feet, then the figure.
        s.ellipse(cx, stageTop + 5, 20, 4, c("stage", 3));
        s.blit(big, cx - 32, stageTop + 6 - 62);
        TextStyle name = shinyText(c, ch == 0 ? "red" : "green", 10, 6, 1, c("ink", 0), c("ink", 1));
        drawTextCentred(s, ch == 0 ? "STARK/STRONG" : "SNABB/QUICK", name, cx, stageTop + 18);
        // Light lettering ringed in ink reads on the planks at any scale.
        TextStyle note = plain(c("grey", 11));
        note.outline = c("ink", 0);
        note.outlineDiagonal = false;
        drawTextCentred(s, ch == 0 ? "2 SLAG/2 HITS" : "5 SLAG/5 HITS", note, cx, stageTop + 29);
    }
}

void name(Canvas& s, const ColourTable& c)
{
    TextStyle number = shinyText(c, "gold", 11, 5, 4, c("ink", 0), c("sky", 0));
    number.shadowDx = 2;
    number.shadowDy = 2;
    number.spacing = 1;
    drawTextCentred(s, "447 447", number, 160, 4);
    TextStyle title = shinyText(c, "orange", 7, 2, 3, c("ink", 0), c("sky", 0));
    title.shadowDx = 2;
    title.shadowDy = 2;
    drawTextCentred(s, "VINDELKAST", title, 160, 38);
}

void texts(Canvas& s, const ColourTable& c)
{
    TextStyle t = plain(c("grey", 11));
    t.shadow = c("stage", 0);
    drawTextCentred(s, "VÄLJ MED PILARNA/CHOOSE WITH THE ARROWS", t, 160, 292);
    TextStyle g = plain(c("gold", 9));
    g.shadow = c("stage", 0);
    drawTextCentred(s, "HITTA 447 447 I LÅDORNA/FIND 447 447 IN THE BOXES", g, 160, 308);
    drawTextCentred(s, "AKTA DIG FÖR SPÖKENA/BEWARE OF THE GHOSTS", t, 160, 324);
    TextStyle small = plain(c("gold", 10));
    small.outline = c("ink", 0);
    small.outlineDiagonal = false;
    drawTextCentred(s, "NUMMERUGGLAN 447 447 PRESENTERAR/PRESENTS", small, 160, 348);
    // The band behind the prompt strip at (13, 381), 154 x 10, with the
    // sponsor's number on its right to balance it.
    s.rect(0, 376, 320, 20, c("panel", 1));
    s.hline(0, 319, 375, c("gold", 6));
    s.hline(0, 319, 396, c("gold", 4));
    s.vline(172, 378, 393, c("panel", 4));
    TextStyle number = shinyText(c, "gold", 9, 6, 1, -1, c("ink", 0));
    drawTextCentred(s, "RING 447 447", number, 246, 382);
}

Canvas background(const ColourTable& c)
{
    Canvas s(320, 400);
    sky(s, c);
    stage(s, c);
    name(s, c);
    characters(s, c);
    texts(s, c);
    return s;
}

Canvas prompt(const ColourTable& c)
{
    Canvas p(154, 10, c("panel", 1));
    TextStyle t = shinyText(c, "gold", 11, 7, 1, -1, c("ink", 0));
    t.outline = -1;
    drawTextCentred(p, "TRYCK MELLANSLAG/PRESS SPACE", t, 77, 1);
    return p;
}

// One part of the glove: a shape shaded as a rounded solid and ringed in
// ink, laid over the parts drawn before it so that every finger keeps its
// own contour, as in hand-inked cartoon art.
struct GlovePart {
    const ColourTable& c;
    Canvas shape{50, 66};

    void layOn(Canvas& hand, int openAboveRow = 0)
    {
        shadeShape(shape, c("grey", 10), c.white(), c("grey", 7));
        shape.outline(c("ink", 0), false);
        // A part that grows out of the one beneath it has no ink line where
        // they join: above `openAboveRow` it starts without edge or outline.
        for (int y = 0; y < openAboveRow; ++y)
            for (int x = 0; x < 50; ++x)
                if (hand.at(x, y) != clear && hand.at(x, y) != c("ink", 0))
                    shape.set(x, y, clear);
        for (int y = 0; y < openAboveRow + 1; ++y)
            for (int x = 0; x < 50; ++x)
                if (shape.at(x, y) == c("ink", 0) && hand.at(x, y) != clear && hand.at(x, y) != c("ink", 0))
                    shape.set(x, y, hand.at(x, y));
        hand.blit(shape, 0, 0);
    }
};

// The white-gloved hand of the marker, pointing down at the character it
// chooses: the back of the hand under a rolled cuff, the thumb tucked on the
// left, three curled fingers on the right and the index finger down the
// middle, its tip on the frame's centre line.
Canvas pointingHand(const ColourTable& c)
{
    Canvas h(50, 66);
    const std::uint8_t ink = c("ink", 0);
    const std::uint8_t seam = c("grey", 6);

    // The sleeve the glove comes out of.
    h.rect(14, 0, 22, 6, c("red", 6));
    h.vline(14, 0, 5, c("red", 8));
    h.vline(15, 0, 5, c("red", 8));
    h.vline(34, 0, 5, c("red", 3));
    h.vline(35, 0, 5, c("red", 3));
    h.outline(ink, false);

    // Curled fingers, the little one first and highest.
    const double lobes[3][4] = {{41.0, 38.0, 3.8, 5.5}, {36.5, 42.0, 4.2, 6.2}, {31.5, 45.5, 4.4, 6.4}};
    for (const auto& l : lobes) {
        GlovePart part{c};
        part.shape.ellipse(l[0], l[1], l[2], l[3], 1);
        part.layOn(h);
    }
    // The back of the hand.
    {
        GlovePart part{c};
        part.shape.ellipse(26, 26, 15.5, 13, 1);
        part.shape.rect(13, 12, 26, 10, 1);
        part.layOn(h);
    }
    // The thumb, along the left of the finger.
    {
        GlovePart part{c};
        part.shape.ellipse(13.5, 33, 5, 10.5, 1);
        part.shape.ellipse(16, 40, 4, 5, 1);
        part.layOn(h);
    }
    // The index finger, growing out of the back of the hand.
    {
        GlovePart part{c};
        part.shape.rect(20, 0, 11, 58, 1);
        part.shape.ellipse(25.5, 58, 5.5, 6, 1);
        part.layOn(h, 30);
    }
    // Knuckle creases on the finger and the three stitched seams of the
    // glove's back.
    h.hline(22, 25, 44, seam);
    h.hline(22, 26, 51, seam);
    h.set(26, 45, seam);
    for (int k = 0; k < 3; ++k) {
        h.vline(20 + k * 6, 17, 24, seam);
        h.set(20 + k * 6, 25 - (k == 1 ? 0 : 1), c("grey", 8));
    }
    // The rolled cuff over the wrist, wider than the hand.
    {
        GlovePart part{c};
        part.shape.ellipse(11, 11.5, 4.5, 5.5, 1);
        part.shape.ellipse(39, 11.5, 4.5, 5.5, 1);
        part.shape.rect(11, 6, 28, 12, 1);
        part.layOn(h);
        h.hline(10, 40, 14, c("grey", 8));
        for (int x : {17, 25, 33})
            h.vline(x, 8, 13, c("grey", 8));
    }
    return h;
}

} // namespace

Frames titleScreen(const ColourTable& c) { return {background(c), prompt(c), pointingHand(c)}; }

} // namespace vk::art
