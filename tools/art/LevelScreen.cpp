// SPDX-License-Identifier: GPL-3.0-or-later
// Between levels: a night-blue page from the sponsor, the directory-enquiry
// service "Nummerugglan" (the number owl) on 447 447, with its owl, the
// level's slogan in the middle (drawn at (0, 60), 320 x 180) and the prompt
// strip's band at the top ((81, 4), 148 x 9). 49 colours only.

#include "tools/art/Drawing.h"
#include "tools/art/Pictures.h"

#include <cmath>
#include <string>
#include <vector>

namespace vk::art {

namespace {

using Rows = std::vector<std::string>;

// One string a row of pixels: laid out by hand.
// clang-format off
const Rows owlArt = {
    ".b..............b.",
    ".bb............bb.",
    ".bBbbbbbbbbbbbbBb.",
    ".bBBBBBBBBBBBBBBb.",
    "bBFFFFFBBBBFFFFFBb",
    "bFFwwwFFBBFFwwwFFb",
    "bFwYYYwFBBFwYYYwFb",
    "bFwYeYwFOOFwYeYwFb",
    "bFwYYYwFOOFwYYYwFb",
    "bBFwwwFBOOBFwwwFBb",
    "bBBFFFBBBBBBFFFBBb",
    "bBBLLLLLLLLLLLLBBb",
    "bBLLBLLBLLBLLBLLBb",
    "bBLLLLLLLLLLLLLLBb",
    "bBLBLLBLLBLLBLLBBb",
    ".bBLLLLLLLLLLLLBb.",
    ".bBBLLBLLBLLBLBBb.",
    "..bBBLLLLLLLLBBb..",
    "...bbBBBBBBBBbb...",
    "....ff......ff....",
};
// clang-format on

Canvas owl(const ColourTable& c, int scale, bool wink)
{
    const std::map<char, std::uint8_t> legend = {
        {'b', c("owl", 1)},  {'B', c("owl", 3)},  {'F', c("owl", 6)},    {'L', c("owl", 5)},    {'w', c("grey", 5)},
        {'Y', c("gold", 5)}, {'e', c("navy", 0)}, {'O', c("orange", 1)}, {'f', c("orange", 2)},
    };
    Canvas o(18, 20);
    o.art(owlArt, legend, 0, 0);
    if (wink) {
        o.rect(12, 6, 3, 3, c("owl", 6));
        o.hline(12, 14, 7, c("owl", 1));
    }
    Canvas big = o.scaled(scale, scale);
    Canvas out(big.width() + 2, big.height() + 2);
    out.blit(big, 1, 1);
    out.outline(c("navy", 0), false);
    return out;
}

// A telephone handset, ear and mouth pieces down.
Canvas handset(const ColourTable& c, const std::string& ramp)
{
    const int n = c.shades(ramp);
    Canvas h(40, 20);
    h.rect(7, 2, 26, 6, c(ramp, n - 3));
    h.ellipse(6.5, 12, 6.5, 7, c(ramp, n - 3));
    h.ellipse(33.5, 12, 6.5, 7, c(ramp, n - 3));
    h.rect(8, 2, 24, 2, c(ramp, n - 1));
    h.ellipse(5, 10, 3, 4, c(ramp, n - 2));
    h.ellipse(32, 10, 3, 4, c(ramp, n - 2));
    h.rect(2, 15, 9, 3, c(ramp, n - 5));
    h.rect(29, 15, 9, 3, c(ramp, n - 5));
    h.outline(c("navy", 0), false);
    return h;
}

void starfield(Canvas& s, const ColourTable& c, int salt)
{
    for (int y = 1; y < s.height() - 1; ++y)
        for (int x = 1; x < s.width() - 1; ++x) {
            const unsigned h = pixelHash(x, y, salt);
            if (h % 211 == 0)
                s.set(x, y, h % 2 ? c("gold", 6) : c("grey", 4));
        }
}

TextStyle gold(const ColourTable& c, int scale)
{
    return shinyText(c, "gold", 7, 3, scale, c("navy", 0), c("navy", 1));
}

TextStyle white(const ColourTable& c, int scale)
{
    TextStyle t = shinyText(c, "grey", 5, 3, scale, c("navy", 0), c("navy", 1));
    return t;
}

Canvas background(const ColourTable& c)
{
    Canvas s(320, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 320; ++x) {
            const int band = 1 + y / 100;
            const bool dither = (y % 100) > 92 && (x + y) % 2 == 0;
            s.set(x, y, c("navy", std::min(band + (dither ? 1 : 0), 4)));
        }
    starfield(s, c, 31);
    // The band of the prompt strip.
    s.rect(0, 0, 320, 17, c("navy", 0));
    s.hline(0, 319, 17, c("gold", 3));
    s.hline(0, 319, 18, c("gold", 1));
    drawTextCentred(s, "NIVÅN KLAR!", gold(c, 2), 160, 21);
    drawTextCentred(s, "LEVEL CLEARED!", white(c, 1), 160, 46);

    // Below the slogan: the sponsor's sign.
    s.rect(0, 240, 320, 2, c("gold", 4));
    const Canvas bird = owl(c, 3, false);
    s.blit(bird, 14, 262);
    drawText(s, "NUMMER", gold(c, 3), 86, 262);
    drawText(s, "UGGLAN", gold(c, 3), 86, 288);
    drawText(s, "RING 447 447", shinyText(c, "red", 4, 2, 2, c("navy", 0), c("navy", 1)), 86, 318);
    drawText(s, "CALL 447 447", white(c, 1), 86, 338);
    s.blit(handset(c, "red"), 262, 322);
    TextStyle small = plain(c("navy", 8));
    small.shadow = c("navy", 0);
    drawTextCentred(s, "ALLA NUMMER, DYGNET RUNT/EVERY NUMBER, DAY AND NIGHT", small, 160, 372);
    s.rect(0, 388, 320, 12, c("navy", 0));
    drawTextCentred(s, "447 447", plain(c("gold", 4)), 160, 390);
    return s;
}

Canvas prompt(const ColourTable& c)
{
    Canvas p(148, 9, c("navy", 0));
    TextStyle t = shinyText(c, "gold", 7, 4, 1, -1, c("navy", 2));
    t.outline = -1;
    drawTextCentred(p, "TRYCK MELLANSLAG/PRESS SPACE", t, 74, 1);
    return p;
}

struct Slogan {
    std::string swedish1, swedish2, english1, english2;
    std::string panel; // background ramp
    int art;           // 0 owl, 1 handset, 2 winking owl, 3 moon, 4 book, 5 stars
};

// Rays from behind the picture, as on a fairground poster: the two shades
// alternate by the angle around (cx, cy).
void sunburst(Canvas& p, const ColourTable& c, const std::string& ramp, int dark, int light, double cx, double cy,
              int rays)
{
    constexpr double pi = 3.14159265358979;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const double a = std::atan2(y + 0.5 - cy, x + 0.5 - cx) + pi;
            const int ray = static_cast<int>(a / (2 * pi) * rays * 2);
            p.set(x, y, c(ramp, ray % 2 == 0 ? light : dark));
        }
}

// The night: a sky darkening upwards, with a band of dither between the
// shades, and stars, some of them twinkling crosses.
void nightSky(Canvas& p, const ColourTable& c, int salt)
{
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const int band = y * 3 / p.height();
            const bool dither = (y * 3 % p.height()) > p.height() - 14 && (x + y) % 2 == 0;
            p.set(x, y, c("navy", band + (dither ? 1 : 0)));
        }
    for (int y = 6; y < p.height() - 40; ++y)
        for (int x = 6; x < p.width() - 6; ++x) {
            const unsigned h = pixelHash(x, y, salt);
            if (h % 157 != 0)
                continue;
            p.set(x, y, h % 3 == 0 ? c("gold", 7) : c("grey", 5));
            if (h % 4 == 0) {
                p.set(x - 1, y, c("navy", 5));
                p.set(x + 1, y, c("navy", 5));
                p.set(x, y - 1, c("navy", 5));
                p.set(x, y + 1, c("navy", 5));
            }
        }
}

// Streaks of speed, brighter at their heads on the right.
void speedLines(Canvas& p, const ColourTable& c, const std::string& ramp, int x0, int y0, int rows, int salt)
{
    for (int k = 0; k < rows; ++k) {
        const unsigned h = pixelHash(k, 3, salt);
        const int y = y0 + k * 9 + static_cast<int>(h % 4);
        const int len = 20 + static_cast<int>(h % 30);
        const int x = x0 + static_cast<int>((h >> 4) % 24);
        p.hline(x, x + len, y, c(ramp, 4));
        p.hline(x + len - 8, x + len, y, c("grey", 5));
    }
}

// A white speech balloon with its tail down to the left.
void balloon(Canvas& p, const ColourTable& c, int x, int y, int w, int h, const std::string& text, int scale)
{
    Canvas b(w + 4, h + 12);
    b.ellipse((w + 4) / 2.0, (h + 2) / 2.0, w / 2.0, h / 2.0, c("grey", 5));
    for (int k = 0; k < 9; ++k)
        b.hline(8 + k / 2, 8 + k / 2 + (8 - k), h - 2 + k, c("grey", 5));
    b.outline(c("navy", 0), false);
    b.outline(c("navy", 0), false);
    p.blit(b, x, y);
    TextStyle t = plain(c("navy", 0));
    t.scaleX = t.scaleY = scale;
    drawTextCentred(p, text, t, x + (w + 4) / 2, y + (h + 2) / 2 - 4 * scale);
}

// A desk telephone in the sponsor's gold: dial with its finger holes, the
// handset on its cradle, the cord, and the marks of its ringing.
Canvas telephone(const ColourTable& c)
{
    Canvas t(96, 84);
    const std::uint8_t ink = c("navy", 0);
    // Body: a low wedge, wider at the foot.
    for (int y = 30; y < 74; ++y) {
        const int inset = (74 - y) / 4;
        t.hline(14 + inset, 81 - inset, y, c("gold", y < 40 ? 6 : y > 66 ? 3 : 5));
    }
    t.hline(12, 83, 74, c("gold", 2));
    t.hline(12, 83, 75, c("gold", 2));
    // The dial: a ring of ten holes around a white centre with the number.
    t.disc(48, 54, 17, c("gold", 7));
    t.disc(48, 54, 16, c("grey", 5));
    t.disc(48, 54, 15, c("gold", 4));
    for (int k = 0; k < 10; ++k) {
        const double a = -2.3 + k * 0.5;
        t.disc(48 + 10.5 * std::cos(a), 54 + 10.5 * std::sin(a), 2.6, c("navy", 1));
    }
    t.disc(48, 54, 6, c("grey", 5));
    t.disc(47, 53, 2, c.white());
    // The handset, lifted a little by the ringing.
    t.rect(16, 14, 64, 9, c("gold", 6));
    t.hline(18, 78, 14, c("gold", 7));
    t.ellipse(16, 20, 10, 8, c("gold", 6));
    t.ellipse(80, 20, 10, 8, c("gold", 6));
    t.ellipse(14, 17, 5, 4, c("gold", 7));
    t.ellipse(78, 17, 5, 4, c("gold", 7));
    t.rect(8, 25, 16, 3, c("gold", 3));
    t.rect(72, 25, 16, 3, c("gold", 3));
    t.outline(ink, false);
    // The curly cord to the left.
    for (int k = 0; k < 6; ++k)
        t.ellipse(7, 44 + k * 5, 3, 2.5, c("gold", 4));
    t.outline(ink, false);
    return t;
}

// A magnifying glass over the number, as the owl finds it.
Canvas magnifier(const ColourTable& c)
{
    Canvas m(64, 64);
    for (int k = 0; k < 6; ++k)
        m.disc(44 + k * 3, 44 + k * 3, 4, c("owl", 2));
    m.disc(28, 28, 24, c("gold", 5));
    m.disc(28, 28, 21, c("navy", 6));
    m.disc(28, 28, 20, c("navy", 7));
    m.ellipse(19, 18, 6, 4, c("grey", 5));
    m.outline(c("navy", 0), false);
    drawTextCentred(m, "447", shinyText(c, "gold", 7, 3, 2, c("navy", 0), -1), 28, 21);
    return m;
}

// The owl's branch, with two leaves.
void branch(Canvas& p, const ColourTable& c, int x0, int x1, int y)
{
    p.rect(x0, y, x1 - x0, 5, c("owl", 1));
    p.hline(x0, x1 - 1, y, c("owl", 2));
    p.ellipse(x1 + 4, y + 1, 6, 3, c("green", 2));
    p.ellipse(x0 + 6, y + 7, 5, 2.5, c("green", 1));
}

Canvas sloganPicture(const ColourTable& c, const Slogan& s)
{
    Canvas p(320, 180);
    const bool warm = s.panel == "red";
    if (s.art == 3) {
        nightSky(p, c, 41);
    } else {
        const int dark = warm ? 1 : 2;
        // The rays start behind the owl or the telephone, where their
        // crowded centre is hidden.
        const double cx = s.art == 4 ? 94 : 62;
        const double cy = s.art == 4 ? 60 : s.art == 5 ? 128 : 96;
        sunburst(p, c, s.panel, dark, dark + 1, cx, cy, 14);
    }
    // A gold frame with rounded, studded corners.
    p.frame(0, 0, 320, 180, c("navy", 0));
    p.frame(2, 2, 316, 176, c("gold", 5));
    p.frame(3, 3, 314, 174, c("gold", 2));
    for (const auto& [x, y] : {std::pair{6, 6}, {313, 6}, {6, 173}, {313, 173}})
        p.rect(x - 1, y - 1, 2, 2, c("gold", 6));

    // The picture on the left, the words on the right.
    switch (s.art) {
    case 0:
        p.blit(owl(c, 4, false), 14, 56);
        balloon(p, c, 60, 12, 50, 34, "?", 3);
        break;
    case 1: {
        const Canvas phone = telephone(c);
        p.blit(phone, 18, 52);
        for (int k = 0; k < 3; ++k) {
            p.line(10 + k * 2, 40 - k * 8, 16 + k * 2, 46 - k * 6, c("gold", 7));
            p.line(118 - k * 2, 40 - k * 8, 112 - k * 2, 46 - k * 6, c("gold", 7));
        }
        drawTextCentred(p, "RRRING!", shinyText(c, "gold", 7, 4, 1, c("navy", 0), -1), 66, 26);
        break;
    }
    case 2:
        p.blit(owl(c, 4, true), 10, 56);
        p.blit(magnifier(c), 66, 30);
        break;
    case 3:
        // A crescent: the moon's disc less a bite, so the sky shows through.
        for (int y = 14; y < 80; ++y)
            for (int x = 28; x < 92; ++x) {
                const double mx = x + 0.5 - 60, my = y + 0.5 - 46;
                const double bx = x + 0.5 - 74, by = y + 0.5 - 38;
                if (mx * mx + my * my <= 26 * 26 && bx * bx + by * by > 22 * 22)
                    p.set(x, y, c("gold", mx * mx + my * my <= 22 * 22 ? 7 : 6));
            }
        branch(p, c, 14, 104, 150);
        p.blit(owl(c, 3, false), 32, 88);
        break;
    case 4: {
        // The owl races ahead of the phone book, leaving streaks behind.
        Canvas book(46, 62);
        book.rect(0, 0, 42, 62, c("red", 2));
        book.rect(3, 3, 36, 56, c("red", 3));
        book.rect(40, 2, 5, 58, c("grey", 5));
        book.outline(c("navy", 0), false);
        drawTextCentred(book, "KATALOG", plain(c("gold", 6)), 21, 10);
        p.blit(book, 14, 104);
        speedLines(p, c, s.panel, 8, 34, 7, 57);
        p.blit(owl(c, 3, true), 66, 28);
        break;
    }
    case 5: {
        // Every digit, in an arch over the owl.
        const TextStyle d = shinyText(c, "gold", 7, 4, 2, c("navy", 0), c("green", 0));
        for (int k = 0; k < 10; ++k) {
            const double off = k - 4.5;
            const int x = 15 + static_cast<int>(std::lround(k * 10.6));
            const int y = 16 + static_cast<int>(std::lround(off * off * 2.6));
            drawTextCentred(p, std::string(1, static_cast<char>('0' + k)), d, x, y);
        }
        p.blit(owl(c, 3, false), 33, 94);
        break;
    }
    default: break;
    }
    const int textX = 214;
    int y = 36;
    for (const std::string& line : {s.swedish1, s.swedish2}) {
        if (line.empty())
            continue;
        const TextStyle t = gold(c, line.size() > 11 ? 2 : 3);
        drawTextCentred(p, line, t, textX, y);
        y += line.size() > 11 ? 22 : 28;
    }
    y += 10;
    for (const std::string& line : {s.english1, s.english2}) {
        if (line.empty())
            continue;
        drawTextCentred(p, line, white(c, 1), textX, y);
        y += 12;
    }
    drawTextCentred(p, "NUMMERUGGLAN 447 447", shinyText(c, "red", 4, 3, 1, c("navy", 0), -1), textX, 152);
    return p;
}

} // namespace

Frames levelScreen(const ColourTable& c)
{
    const std::vector<Slogan> slogans = {
        {"FRÅGA", "UGGLAN!", "ASK THE OWL!", "", "navy", 0},
        {"RING", "447 447", "CALL 447 447", "", "red", 1},
        {"VI HITTAR", "NUMRET", "WE FIND", "THE NUMBER", "navy", 2},
        {"DYGNET", "RUNT", "DAY AND NIGHT", "", "navy", 3},
        {"SNABBARE ÄN", "KATALOGEN", "FASTER THAN", "THE PHONE BOOK", "red", 4},
        {"ALLA NUMMER", "PÅ ETT NUMMER", "EVERY NUMBER", "ON ONE NUMBER", "green", 5},
    };
    Frames out = {background(c), prompt(c)};
    for (const Slogan& s : slogans)
        out.push_back(sloganPicture(c, s));
    return out;
}

} // namespace vk::art
