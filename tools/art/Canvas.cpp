// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/art/Canvas.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace vk::art {

// Paints shapes, character pictures and other canvases as palette indices in one row-by-row array,
// and derives new canvases from it. Apart from fill and outline, the drawing calls put each pixel
// through set, which drops what falls outside, so a shape may overhang the edges. The clear index
// marks an empty pixel: blit skips it, outline draws only on it and silhouette leaves it alone.
// Mirroring, scaling, cropping and silhouettes return a new canvas and leave this one unchanged.
Canvas::Canvas(int cw, int ch, std::uint8_t fillWith) : w(cw), h(ch), px(static_cast<std::size_t>(cw * ch), fillWith) {}

void Canvas::set(int x, int y, std::uint8_t c)
{
    if (inside(x, y))
        px[idx(x, y)] = c;
}

void Canvas::fill(std::uint8_t c) { std::fill(px.begin(), px.end(), c); }

void Canvas::rect(int x, int y, int rw, int rh, std::uint8_t c)
{
    for (int j = y; j < y + rh; ++j)
        for (int i = x; i < x + rw; ++i)
            set(i, j, c);
}

void Canvas::frame(int x, int y, int rw, int rh, std::uint8_t c)
{
    // hline and vline include both ends, hence the minus one: x = 2 with rw = 3 ends at column 4.
    hline(x, x + rw - 1, y, c);
    hline(x, x + rw - 1, y + rh - 1, c);
    vline(x, y, y + rh - 1, c);
    vline(x + rw - 1, y, y + rh - 1, c);
}

void Canvas::hline(int x0, int x1, int y, std::uint8_t c)
{
    for (int i = x0; i <= x1; ++i)
        set(i, y, c);
}

void Canvas::vline(int x, int y0, int y1, std::uint8_t c)
{
    for (int j = y0; j <= y1; ++j)
        set(x, j, c);
}

void Canvas::line(int x0, int y0, int x1, int y1, std::uint8_t c)
{
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    // Bresenham's algorithm: dy is kept negative, so err weighs steps in x against steps in y
    // using integers alone. From (0, 0) to (3, 1), err starts at 3 - 1 = 2 and the pixels are (0,
    // 0), (1, 0), (2, 1), (3, 1).
    int err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1)
            break;
        // Both tests below use this one value, taken before err changes, so a single pass can step
        // diagonally.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, std::uint8_t c)
{
    // The box is a pixel wider than the radii on each side; the test inside decides what is drawn.
    const int x0 = static_cast<int>(std::floor(cx - rx - 1));
    const int x1 = static_cast<int>(std::ceil(cx + rx + 1));
    const int y0 = static_cast<int>(std::floor(cy - ry - 1));
    const int y1 = static_cast<int>(std::ceil(cy + ry + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double u = (x + 0.5 - cx) / rx;
            const double v = (y + 0.5 - cy) / ry;
            if (u * u + v * v <= 1.0)
                set(x, y, c);
        }
}

void Canvas::blit(const Canvas& src, int x, int y)
{
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i) {
            const std::uint8_t c = src.px[src.idx(i, j)];
            if (c != clear)
                set(x + i, y + j, c);
        }
}

void Canvas::art(const std::vector<std::string>& rows, const std::map<char, std::uint8_t>& legend, int x, int y)
{
    for (std::size_t j = 0; j < rows.size(); ++j)
        for (std::size_t i = 0; i < rows[j].size(); ++i) {
            const char ch = rows[j][i];
            if (ch == '.' || ch == ' ')
                continue;
            // A character without a colour throws even where it would fall off the canvas, and
            // what was drawn before it stays.
            const auto it = legend.find(ch);
            if (it == legend.end())
                throw std::runtime_error(std::string("no colour for '") + ch + "'");
            set(x + static_cast<int>(i), y + static_cast<int>(j), it->second);
        }
}

Canvas Canvas::mirrored() const
{
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            out.px[out.idx(w - 1 - i, j)] = px[idx(i, j)];
    return out;
}

Canvas Canvas::scaled(int sx, int sy) const
{
    Canvas out(w * sx, h * sy);
    // Integer division repeats source pixels: with sx = 2, columns 0 and 1 both read source column
    // 0.
    for (int j = 0; j < out.h; ++j)
        for (int i = 0; i < out.w; ++i)
            out.px[out.idx(i, j)] = px[idx(i / sx, j / sy)];
    return out;
}

Canvas Canvas::cropped(int x, int y, int cw, int ch) const
{
    Canvas out(cw, ch);
    // at gives clear outside the canvas, so a crop may reach past the edges.
    for (int j = 0; j < ch; ++j)
        for (int i = 0; i < cw; ++i)
            out.px[out.idx(i, j)] = at(x + i, y + j);
    return out;
}

void Canvas::outline(std::uint8_t c, bool diagonal)
{
    // Neighbours are read from this copy; testing px itself would let fresh outline pixels count
    // as drawn and spread the ring.
    const std::vector<std::uint8_t> before = px;
    auto drawn = [&](int x, int y) { return inside(x, y) && before[idx(x, y)] != clear; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (before[idx(x, y)] != clear)
                continue;
            bool near = drawn(x - 1, y) || drawn(x + 1, y) || drawn(x, y - 1) || drawn(x, y + 1);
            if (diagonal)
                near = near || drawn(x - 1, y - 1) || drawn(x + 1, y - 1) || drawn(x - 1, y + 1) || drawn(x + 1, y + 1);
            if (near)
                px[idx(x, y)] = c;
        }
}

Canvas Canvas::silhouette(std::uint8_t c) const
{
    Canvas out = *this;
    for (auto& p : out.px)
        if (p != clear)
            p = c;
    return out;
}

} // namespace vk::art
