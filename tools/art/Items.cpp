// SPDX-License-Identifier: GPL-3.0-or-later
// Boxes, the digit sparkle, cherries, and the digits of the displays.

#include "tools/art/Font.h"
#include "tools/art/Pictures.h"

#include <cmath>

namespace vk::art {

namespace {

// A stable pseudo-random value for a pixel, so that grain and speckle are
// the same on every run.
unsigned hash(int x, int y, int salt)
{
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
        static_cast<unsigned>(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

Canvas crate(const ColourTable& c)
{
    Canvas b(32, 32, c("wood", 7));
    // Planks, three across, with grain.
    for (int y = 4; y < 28; ++y)
        for (int x = 4; x < 28; ++x) {
            const int inPlank = (y - 4) % 8;
            int shade = 7;
            if (inPlank == 0)
                shade = 9;
            else if (inPlank == 7)
                shade = 4;
            else if (hash(x / 3, y, 1) % 7 == 0)
                shade = 6;
            b.set(x, y, c("wood", shade));
        }
    // Diagonal brace, lower left to upper right.
    for (int i = 4; i < 28; ++i) {
        const int y = 31 - i;
        b.set(i, y - 1, c("wood", 11));
        b.set(i, y, c("wood", 10));
        b.set(i, y + 1, c("wood", 9));
        b.set(i, y + 2, c("wood", 4));
    }
    // Rim: light along the top and left, dark along the bottom and right.
    for (int k = 1; k <= 3; ++k) {
        b.hline(k, 31 - k, k, c("wood", 12 - (k == 3 ? 2 : 0)));
        b.vline(k, k, 31 - k, c("wood", 11 - (k == 3 ? 1 : 0)));
        b.hline(k, 31 - k, 31 - k, c("wood", k == 1 ? 3 : 5));
        b.vline(31 - k, k, 31 - k, c("wood", k == 1 ? 3 : 6));
    }
    b.hline(4, 27, 4, c("wood", 3));
    b.vline(4, 4, 27, c("wood", 4));
    b.frame(0, 0, 32, 32, c("wood", 0));
    // Nails in the corners of the rim.
    for (const auto& [nx, ny] : {std::pair{2, 2}, {29, 2}, {2, 29}, {29, 29}}) {
        b.set(nx, ny, c("steel", 10));
        b.set(nx, ny + 1, c("steel", 4));
    }
    return b;
}

Canvas crackedCrate(const ColourTable& c)
{
    Canvas b = crate(c);
    // A jagged split from the top rim down through the planks, with a
    // splintered light edge, and a knocked-in hole.
    const int crack[][2] = {{20, 1},  {20, 2},  {19, 3},  {19, 4},  {18, 5},  {18, 6},  {17, 7},  {17, 8},  {18, 9},
                            {18, 10}, {17, 11}, {16, 12}, {15, 13}, {15, 14}, {14, 15}, {13, 16}, {13, 17}, {12, 18},
                            {12, 19}, {11, 20}, {11, 21}, {10, 22}, {10, 23}, {9, 24},  {9, 25},  {8, 26}};
    for (const auto& p : crack) {
        b.set(p[0], p[1], c("wood", 0));
        b.set(p[0] + 1, p[1], c("wood", 2));
        b.set(p[0] - 1, p[1], c("wood", 12));
    }
    const int branch[][2] = {{16, 12}, {17, 13}, {18, 13}, {19, 14}, {20, 15}, {21, 15}, {22, 16}};
    for (const auto& p : branch) {
        b.set(p[0], p[1], c("wood", 0));
        b.set(p[0], p[1] + 1, c("wood", 3));
    }
    b.rect(20, 20, 4, 3, c("wood", 0));
    b.hline(20, 23, 23, c("wood", 2));
    b.set(19, 21, c("wood", 12));
    b.set(24, 20, c("wood", 1));
    return b;
}

// A plank lying at an angle, as a thick outlined line.
void plank(Canvas& b, const ColourTable& c, int x0, int y0, int x1, int y1, bool light)
{
    b.line(x0, y0, x1, y1, c("wood", light ? 10 : 8));
    b.line(x0, y0 + 1, x1, y1 + 1, c("wood", light ? 8 : 6));
    b.line(x0, y0 + 2, x1, y1 + 2, c("wood", 4));
}

Canvas brokenCrate(const ColourTable& c)
{
    Canvas b(32, 32);
    // The bottom boards stay, splayed; broken planks lie around.
    b.rect(8, 12, 16, 10, c("wood", 5));
    for (int y = 12; y < 22; ++y)
        for (int x = 8; x < 24; ++x)
            if ((y - 12) % 5 == 4)
                b.set(x, y, c("wood", 3));
    b.hline(8, 23, 12, c("wood", 7));
    plank(b, c, 2, 4, 12, 1, true);
    plank(b, c, 19, 2, 29, 6, false);
    plank(b, c, 1, 24, 9, 28, false);
    plank(b, c, 20, 26, 29, 23, true);
    plank(b, c, 25, 10, 28, 18, true);
    plank(b, c, 3, 10, 5, 19, false);
    // Splinters and dust.
    const int chips[][2] = {{14, 5}, {16, 27}, {11, 26}, {27, 20}, {4, 21}, {22, 9}, {9, 8}};
    for (const auto& p : chips) {
        b.set(p[0], p[1], c("wood", 11));
        b.set(p[0] + 1, p[1], c("wood", 6));
    }
    b.outline(c("wood", 0), false);
    return b;
}

Canvas sparkleFrame(const ColourTable& c, int step)
{
    Canvas s(32, 32);
    const double cx = 15.5;
    const double cy = 15.5;
    const int cross[] = {8, 11, 14, 11};
    const int diag[] = {5, 3, 6, 8};
    // Soft halo first, then rays, then the hot core on top.
    s.disc(cx, cy, 6.5 + (step == 2 ? 1 : 0), c("gold", 3));
    s.disc(cx, cy, 5.0 + (step == 2 ? 1 : 0), c("gold", 6));
    auto ray = [&](int dx, int dy, int len, std::uint8_t hot, std::uint8_t cool) {
        for (int k = 1; k <= len; ++k) {
            const int x = 15 + (dx > 0 ? 1 : 0) + dx * k;
            const int y = 15 + (dy > 0 ? 1 : 0) + dy * k;
            s.set(x, y, k < len * 2 / 3 ? hot : cool);
            if (k < len / 2 && dx != 0 && dy != 0)
                s.set(x - dx, y, cool);
        }
    };
    for (int d = 0; d < 4; ++d) {
        const int dx[] = {1, 0, -1, 0};
        const int dy[] = {0, 1, 0, -1};
        ray(dx[d], dy[d], cross[step], c("gold", 11), c("gold", 8));
        if (cross[step] > 9) {
            // A cross ray two pixels thick near its root.
            for (int k = 1; k < cross[step] / 2; ++k) {
                const int x = 15 + (dx[d] > 0 ? 1 : 0) + dx[d] * k + (dy[d] != 0 ? 1 : 0);
                const int y = 15 + (dy[d] > 0 ? 1 : 0) + dy[d] * k + (dx[d] != 0 ? 1 : 0);
                s.set(x, y, c("gold", 10));
            }
        }
        const int ex[] = {1, -1, -1, 1};
        const int ey[] = {1, 1, -1, -1};
        ray(ex[d], ey[d], diag[step], c("gold", 10), c("orange", 5));
    }
    s.disc(cx, cy, 3.2, c("gold", 9));
    s.disc(cx, cy, 2.0, c("gold", 11));
    s.rect(15, 15, 2, 2, c("grey", 11));
    // Four glints circling the sparkle, a quarter turn per four steps.
    for (int k = 0; k < 4; ++k) {
        const double a = (k * 90.0 + step * 22.5 + 45.0) * M_PI / 180.0;
        const int gx = static_cast<int>(std::lround(cx + 11.5 * std::cos(a) - 0.5));
        const int gy = static_cast<int>(std::lround(cy + 11.5 * std::sin(a) - 0.5));
        s.set(gx, gy, c("gold", 11));
        s.set(gx + 1, gy, c("gold", 7));
        s.set(gx - 1, gy, c("gold", 7));
        s.set(gx, gy + 1, c("gold", 7));
        s.set(gx, gy - 1, c("gold", 7));
    }
    return s;
}

Canvas cherryPicture(const ColourTable& c)
{
    Canvas k(27, 30);
    // Stems first, so the fruit covers their ends.
    k.line(7, 17, 12, 6, c("green", 3));
    k.line(8, 17, 13, 6, c("green", 6));
    k.line(18, 16, 15, 6, c("green", 3));
    k.line(19, 16, 16, 6, c("green", 6));
    k.line(12, 6, 15, 4, c("green", 4));
    k.line(13, 6, 16, 4, c("green", 6));
    // A leaf on the joint, up to the top right.
    k.ellipse(20.5, 4.6, 4.5, 2.6, c("green", 2));
    k.ellipse(20.5, 4.2, 3.5, 1.6, c("green", 8));
    k.line(17, 5, 23, 4, c("green", 5));
    k.outline(c("ink", 0), false);
    for (const auto& [fx, fy] : {std::pair{7.0, 23.0}, std::pair{19.0, 22.0}}) {
        k.disc(fx, fy, 7.0, c("ink", 0));
        k.disc(fx, fy, 6.0, c("red", 3));
        k.disc(fx - 0.6, fy - 0.6, 5.2, c("red", 5));
        k.disc(fx - 1.2, fy - 1.2, 3.8, c("red", 7));
        const int hx = static_cast<int>(fx) - 3;
        const int hy = static_cast<int>(fy) - 3;
        k.set(hx, hy, c("red", 11));
        k.set(hx + 1, hy, c("red", 10));
        k.set(hx, hy + 1, c("red", 10));
    }
    return k;
}

// The score and tries digits have glyphs of their own, drawn for reading at
// a glance at 1x: an open 0 that cannot pass for an 8, a 1 with a foot and a
// flag where the 7 has a bar, a flat-topped 3 open on the left, and a 5 and
// a 6 that differ in their upper halves. Five columns by seven rows, drawn
// twice the size with the upright strokes one pixel heavier.
const char* const displayGlyphs[10][7] = {
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},
    {"..#..", ".##..", "#.#..", "..#..", "..#..", "..#..", "#####"},
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},
    {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."},
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
    {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},
    {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."},
    {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},
    {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."},
};

Canvas displayDigit(const ColourTable& c, int digit)
{
    constexpr int rows = 7;
    constexpr int scale = 2;
    Canvas glyph(5 * scale + 1, rows * scale);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < 5; ++col)
            if (displayGlyphs[digit][row][col] == '#')
                for (int y = row * scale; y < (row + 1) * scale; ++y)
                    for (int x = col * scale; x <= (col + 1) * scale; ++x) {
                        // Bands of the LED ramp from the top down, as a lit
                        // tube glows brightest at its top.
                        const int shades[] = {8, 7, 6, 5};
                        glyph.set(x, y, c("led", shades[y * 4 / (rows * scale)]));
                    }
    Canvas d(16, 18, c("led", 0));
    const int left = (16 - glyph.width() - 1 + 1) / 2;
    d.blit(glyph.silhouette(c("led", 1)), left + 1, 3);
    d.blit(glyph, left, 2);
    return d;
}

// Seven-segment glyphs for the digit panel: segments a..g as rectangles.
Canvas segmentDigit(const ColourTable& c, int frameWidth, bool four, bool lit)
{
    Canvas d(frameWidth, 24);
    struct Seg {
        int x, y, w, h;
    };
    const Seg a{3, 1, 6, 2}, b{9, 3, 2, 8}, cc{9, 13, 2, 8}, dd{3, 21, 6, 2}, e{1, 13, 2, 8}, f{1, 3, 2, 8},
        g{3, 11, 6, 2};
    std::vector<Seg> on = four ? std::vector<Seg>{f, g, b, cc} : std::vector<Seg>{a, b, cc};
    (void)dd;
    (void)e;
    const std::uint8_t body = lit ? c("gold", 9) : c("steel", 3);
    const std::uint8_t core = lit ? c("gold", 11) : c("steel", 4);
    const std::uint8_t edge = lit ? c("orange", 4) : c("steel", 1);
    for (const Seg& s : on) {
        d.rect(s.x, s.y, s.w, s.h, body);
        // The lit core runs along the segment's middle.
        if (s.w > s.h)
            d.hline(s.x + 1, s.x + s.w - 2, s.y, core);
        else
            d.vline(s.x, s.y + 1, s.y + s.h - 2, core);
    }
    if (lit)
        d.outline(edge, false);
    return d;
}

} // namespace

Frames boxTiles(const ColourTable& c) { return {Canvas(32, 32), crate(c), crackedCrate(c), brokenCrate(c)}; }

Frames sparkle(const ColourTable& c)
{
    Frames out;
    for (int step = 0; step < 4; ++step)
        out.push_back(sparkleFrame(c, step));
    return out;
}

Frames cherries(const ColourTable& c) { return {cherryPicture(c)}; }

Frames numberDigits(const ColourTable& c)
{
    Frames out;
    for (int k = 0; k < 10; ++k)
        out.push_back(displayDigit(c, k));
    return out;
}

Frames panelDigits(const ColourTable& c)
{
    return {segmentDigit(c, 12, true, true), segmentDigit(c, 12, true, false), segmentDigit(c, 20, false, true),
            segmentDigit(c, 20, false, false)};
}

} // namespace vk::art
