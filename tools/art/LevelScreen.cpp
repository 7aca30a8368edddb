// Between levels: a night-blue page from the sponsor, the directory-enquiry
// service "Nummerugglan" (the number owl) on 447 447, with its owl, the
// level's slogan in the middle (drawn at (0, 60), 320 x 180) and the prompt
// strip's band at the top ((81, 4), 148 x 9). 49 colours only.

#include "Drawing.h"
#include "Pictures.h"

#include <cmath>
#include <string>
#include <vector>

namespace vk::art {

namespace {

using Rows = std::vector<std::string>;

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

Canvas owl(const ColourTable& c, int scale, bool wink)
{
    const std::map<char, std::uint8_t> legend = {
        {'b', c("owl", 1)}, {'B', c("owl", 3)},  {'F', c("owl", 6)},  {'L', c("owl", 5)},
        {'w', c("grey", 5)}, {'Y', c("gold", 5)}, {'e', c("navy", 0)}, {'O', c("orange", 1)},
        {'f', c("orange", 2)},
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
    std::string panel;   // background ramp
    int art;             // 0 owl, 1 handset, 2 winking owl, 3 moon, 4 book, 5 stars
};

Canvas sloganPicture(const ColourTable& c, const Slogan& s)
{
    Canvas p(320, 180);
    const bool warm = s.panel == "red";
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool stripe = ((x + 2 * y) / 10) % 2 == 0;
            const int base = warm ? 1 : 2;
            p.set(x, y, c(s.panel, base + (stripe ? 1 : 0)));
        }
    // A gold frame with rounded, studded corners.
    p.frame(0, 0, 320, 180, c("navy", 0));
    p.frame(2, 2, 316, 176, c("gold", 5));
    p.frame(3, 3, 314, 174, c("gold", 2));
    for (const auto& [x, y] : {std::pair{6, 6}, {313, 6}, {6, 173}, {313, 173}})
        p.rect(x - 1, y - 1, 2, 2, c("gold", 6));

    // The picture on the left, the words on the right.
    switch (s.art) {
    case 1:
        p.blit(handset(c, "gold").scaled(2, 2), 14, 60);
        break;
    case 3:
        p.disc(56, 70, 30, c("gold", 6));
        p.disc(68, 62, 26, c(s.panel, 2));
        p.blit(owl(c, 2, false), 40, 96);
        break;
    case 4:
        p.rect(18, 54, 72, 88, c("red", 2));
        p.rect(22, 58, 64, 80, c("red", 3));
        p.rect(84, 58, 4, 80, c("grey", 5));
        drawTextCentred(p, "KATALOG", plain(c("gold", 6)), 52, 70);
        p.blit(owl(c, 2, true), 30, 92);
        break;
    case 5:
        for (int k = 0; k < 5; ++k)
            p.disc(20 + k * 17, 60 + (k % 2) * 30, 3, c("gold", 7));
        p.blit(owl(c, 2, false), 26, 86);
        break;
    default:
        p.blit(owl(c, 4, s.art == 2), 12, 42);
        break;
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
