// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An 8-bit indexed drawing canvas with the few primitives the artwork needs.
// Index 236 is "nothing here" everywhere, as in the game's frames.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vk::art {

inline constexpr std::uint8_t clear = 236;

class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h, std::uint8_t fillWith = clear);

    int width() const { return w; }
    int height() const { return h; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    std::uint8_t at(int x, int y) const { return inside(x, y) ? px[idx(x, y)] : clear; }
    void set(int x, int y, std::uint8_t c);
    const std::vector<std::uint8_t>& pixels() const { return px; }

    void fill(std::uint8_t c);
    void rect(int x, int y, int rw, int rh, std::uint8_t c);
    void frame(int x, int y, int rw, int rh, std::uint8_t c);
    void hline(int x0, int x1, int y, std::uint8_t c);
    void vline(int x, int y0, int y1, std::uint8_t c);
    void line(int x0, int y0, int x1, int y1, std::uint8_t c);
    // Filled ellipse centred on (cx, cy) with radii rx, ry (pixel centres tested).
    void ellipse(double cx, double cy, double rx, double ry, std::uint8_t c);
    void disc(double cx, double cy, double r, std::uint8_t c) { ellipse(cx, cy, r, r, c); }

    // Copies every non-clear pixel of src with its top-left at (x, y).
    void blit(const Canvas& src, int x, int y);
    // Draws rows of characters; '.' and ' ' are left alone, other characters
    // are looked up in the legend (a missing character is a programming error).
    void art(const std::vector<std::string>& rows, const std::map<char, std::uint8_t>& legend, int x, int y);

    Canvas mirrored() const;
    Canvas scaled(int sx, int sy) const;
    Canvas cropped(int x, int y, int cw, int ch) const;
    // A one-pixel ring of colour c around every drawn pixel (8-neighbourhood
    // when diagonal, else 4), on pixels that are still clear.
    void outline(std::uint8_t c, bool diagonal);
    // Every drawn pixel gets colour c (a silhouette, for shadows and masks).
    Canvas silhouette(std::uint8_t c) const;

private:
    std::size_t idx(int x, int y) const { return static_cast<std::size_t>(y * w + x); }
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> px;
};

} // namespace vk::art
