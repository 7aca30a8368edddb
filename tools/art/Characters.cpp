// SPDX-License-Identifier: GPL-3.0-or-later
// The two player characters, drawn as character art: the strong one broad,
// bare-armed and booted; the quick one slim, in a tracksuit, cap and
// trainers. Front and back views are drawn as a left half that is mirrored,
// so they stay symmetric; the stride comes from the legs alone.

#include "tools/art/Pictures.h"

#include <map>
#include <string>
#include <vector>

namespace vk::art {

namespace {

using Rows = std::vector<std::string>;

Rows mirrorHalves(const Rows& half)
{
    Rows out;
    for (const std::string& r : half)
        out.push_back(r + std::string(r.rbegin(), r.rend()));
    return out;
}

Rows concat(Rows a, const Rows& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Places drawn rows in a 32 x 32 cell, centred, with the outline's bottom on
// row 30, and outlines them.
Canvas place(const Rows& rows, const std::map<char, std::uint8_t>& legend, std::uint8_t ink, int dx = 0)
{
    Canvas figure(32, 32);
    const int w = static_cast<int>(rows[0].size());
    const int h = static_cast<int>(rows.size());
    figure.art(rows, legend, (32 - w) / 2 + dx, 30 - h);
    figure.outline(ink, false);
    return figure;
}

std::map<char, std::uint8_t> strongLegend(const ColourTable& c)
{
    return {
        {'o', c("ink", 0)},  {'h', c("hair", 0)}, {'H', c("hair", 2)}, {'S', c("skin", 5)},  {'s', c("skin", 3)},
        {'k', c("skin", 2)}, {'e', c("ink", 0)},  {'m', c("hair", 1)}, {'R', c("red", 7)},   {'r', c("red", 5)},
        {'q', c("red", 3)},  {'P', c("red", 9)},  {'B', c("blue", 5)}, {'b', c("blue", 3)},  {'n', c("blue", 1)},
        {'d', c("wood", 2)}, {'D', c("wood", 5)}, {'y', c("gold", 8)}, {'w', c("grey", 11)}, {'W', c("grey", 8)},
    };
}

std::map<char, std::uint8_t> quickLegend(const ColourTable& c)
{
    return {
        {'o', c("ink", 0)},   {'h', c("hair", 3)},  {'H', c("hair", 5)},   {'S', c("skin", 5)},   {'s', c("skin", 3)},
        {'k', c("skin", 2)},  {'e', c("ink", 0)},   {'C', c("orange", 5)}, {'c', c("orange", 3)}, {'v', c("orange", 1)},
        {'G', c("green", 8)}, {'g', c("green", 6)}, {'j', c("green", 4)},  {'L', c("green", 10)}, {'y', c("gold", 9)},
        {'w', c("grey", 11)}, {'W', c("grey", 7)},  {'R', c("red", 6)},    {'u', c("blue", 4)},
    };
}

// The rows below are pictures, one string a row of pixels: laid out by hand.
// clang-format off
// Character 0, the strong one.
const Rows strongFrontTop = mirrorHalves({
    "........hhhh",
    "......hhhhhh",
    ".....hhhHHhh",
    ".....hhhhhhh",
    ".....hsSSSSS",
    "....ksSSSSSS",
    "....ksSSeSSS",
    ".....sSSeSSS",
    ".....sSSSSSk",
    ".....smmmmmm",
    "......smSSoo",
    ".......sSSSS",
    "...sSSrrrkss",
    "..sSSSrRRRrr",
    ".sSSSsrRRRRR",
    ".sSSksrRRRRR",
    ".sSSk.rRRRRR",
    ".sSSk.qrRRRR",
    ".sSSk.nbbbby",
    ".SSSs.nbBBBb",
    ".kSk..nbBBBb",
});
const Rows strongBackTop = mirrorHalves({
    "........hhhh",
    "......hhhhhh",
    ".....hhhHHhh",
    ".....hhhhhhh",
    ".....hhhhHhh",
    "....khhhhhhh",
    "....khhhhhhh",
    ".....hhhhhhh",
    ".....shhhhhh",
    ".....sshhhhh",
    "......ssssss",
    ".......sSSSS",
    "...sSSrrrrrr",
    "..sSSSrRRRRR",
    ".sSSSsrRRRRR",
    ".sSSksrRRRRq",
    ".sSSk.rRRRRq",
    ".sSSk.qrRRRq",
    ".sSSk.nbbbbb",
    ".SSSs.nbBBBb",
    ".kSk..nbBBBb",
});
// Legs of a front or back view: one foot planted, the other lifted a pixel;
// the mirror image is the other step.
const Rows strongLegsStep = {
    ".......nbBBn..nBBbn.......",
    ".......nbBBn..nBBbn.......",
    ".......nbBBn..dDDdd.......",
    ".......ddDDd..dddddd......",
    "......dddDDd..............",
    "..........................",
};
const Rows strongSide = {
    "......hhhhhh......",
    "....hhhhhhhhh.....",
    "...hhhhHHhhhhh....",
    "...hhhhhhhhSSS....",
    "...hhhhhhSSSSSS...",
    "...hhhhhSSSSeSS...",
    "...hhhkSSSSSeSS...",
    "....hhkSSSSSSSSS..",
    ".....hsSSSSmmmm...",
    ".....sSSSSSSmmo...",
    "......sSSSSSSS....",
    ".......sSSSSs.....",
    "....rrrrrrsss.....",
    "...rRRRRRRRrr.....",
    "..rRRRRRRRRRRr....",
    "..rRRRRRRRRRRr....",
    "..rRRRRRRRRRRr....",
    "..rqRRRRRRRRRr....",
    "..nbbbbbbbbbyn....",
    "..nbBBBBBBBBbn....",
    "..nbBBBBBBBBbn....",
};
// The near arm of a side view, laid over the body: a short sleeve on the
// shoulder and a thick bare arm, hanging with the fist at the hip, or swung
// forward with the fist out in front of the belly. Inked where it crosses
// the body, so that it reads against the shirt.
const Rows strongArmDown = {
    "..ooo..",
    ".oPRRo.",
    "oPRRRRo",
    "oRRRRqo",
    "oqqqqqo",
    "okSSSko",
    "okSSSko",
    "oSSSSko",
    "okSSSko",
    "okSSSko",
    ".okkko.",
    "..ooo..",
};
const Rows strongArmForward = {
    "..oooo....",
    ".oPRRRo...",
    "oPRRRRRo..",
    "oRRRRRqo..",
    "oqqqqqSko.",
    ".okSSSSSko",
    "..okSSSSSo",
    "...okkSSSo",
    "....ooooo.",
};
const Rows strongSideStride = {
    "...nbBBBnnBBbn....",
    "..nbBBBn..nBBbn...",
    ".nbBBBn....nBBbn..",
    "ddDDDd......dDDDd.",
    "ddddd.......ddDDdd",
    "..................",
};
const Rows strongSideTogether = {
    "....nbBBBBbn......",
    "....nbBBBBbn......",
    "....nbBBBBbn......",
    "....ddDDDDdd......",
    "....dddDDDdddd....",
    "..................",
};

// Character 1, the quick one.
const Rows quickFrontTop = mirrorHalves({
    "......CCCC",
    ".....CCCCC",
    "....CCCCyC",
    "....cCCCCC",
    "...vvvvvvv",
    "....hSSSSS",
    "....SSeSSS",
    "....SSeSSS",
    "....sSSSSk",
    "....sSSSoo",
    ".....sSSSS",
    "......kSSS",
    "...GGGGGjw",
    "..gGGGGGjw",
    "..gGGjGGjw",
    "..gGjgGGjw",
    "..gGjgGGjw",
    "..SSjgGGjw",
    "..ss.jgggg",
});
const Rows quickBackTop = mirrorHalves({
    "......CCCC",
    ".....CCCCC",
    "....CCCCCC",
    "....cCCCCC",
    "....cccccc",
    "....hhhhhh",
    "....hhhhhh",
    "....hhhhhh",
    "....shhhhh",
    "....sshhhh",
    ".....sssss",
    "......kSSS",
    "...GGGGGGG",
    "..gGGGGGGG",
    "..gGGjGGGG",
    "..gGjgGGGG",
    "..gGjgGGGG",
    "..SSjgGGGG",
    "..ss.jgggg",
});
const Rows quickLegsStep = {
    "......jGGj..jGGj......",
    "......sSSs..sSSs......",
    "......sSSs..kSSk......",
    "......kSSk..wwww......",
    "......wwww..wwRRw.....",
    ".....wRRww............",
    "......................",
};
const Rows quickSide = {
    "......CCCC........",
    ".....CCCCCC.......",
    "....CCCCCyCC......",
    "....cCCCCCCvvvv...",
    "....hhhSSSSS......",
    "....hhhSSSeS......",
    "....hhkSSSeSS.....",
    ".....hkSSSSSSS....",
    ".....sSSSSSoo.....",
    "......sSSSSS......",
    ".......kSSS.......",
    ".....gGGGGGw......",
    "....gGGGGGGGw.....",
    "....gGGGGGGGw.....",
    "....gGGGGGGGw.....",
    "....gGGGGGGGw.....",
    "....jgGGGGGGw.....",
    "....jggggggjg.....",
};
// The quick one's near arm: a tracksuit sleeve with its white stripe,
// hanging loose, or bent at the elbow and pumping forward like a sprinter's.
const Rows quickArmDown = {
    ".ooo.",
    "oLGjo",
    "oLwjo",
    "oLwjo",
    "oLwjo",
    "oLwjo",
    "ojwjo",
    ".kSk.",
    ".oSo.",
    "..o..",
};
const Rows quickArmForward = {
    ".ooo.....",
    "oLGjo....",
    "oLwGjo...",
    "oLGwwjooo",
    ".ojjjjjSSo",
    "..oooookSo",
    ".......oo.",
};
const Rows quickSideStride = {
    "....jGGj..jGGj....",
    "...sSSs....sSSs...",
    "..sSSs......sSSs..",
    ".kSSk........kSSk.",
    "wwww..........wwww",
    "wRRw..........wwRR",
    "..................",
};
const Rows quickSideTogether = {
    "......jGGGj.......",
    "......sSSSs.......",
    "......sSSSs.......",
    "......kSSSk.......",
    "......wwwwww......",
    "......wwwwRRw.....",
    "..................",
};
// clang-format on

// Lays `over` onto `rows` with its top-left at (x, y); '.' keeps what is below.
Rows overlay(Rows rows, const Rows& over, std::size_t x, std::size_t y)
{
    for (std::size_t j = 0; j < over.size(); ++j)
        for (std::size_t i = 0; i < over[j].size(); ++i)
            if (over[j][i] != '.')
                rows[y + j][x + i] = over[j][i];
    return rows;
}

Rows pad(const Rows& rows, std::size_t width)
{
    Rows out;
    for (const std::string& r : rows) {
        const std::size_t left = (width - r.size()) / 2;
        out.push_back(std::string(left, '.') + r + std::string(width - r.size() - left, '.'));
    }
    return out;
}

Canvas figure(const ColourTable& c, int character, int direction, int pose)
{
    const bool strong = character == 0;
    const auto legend = strong ? strongLegend(c) : quickLegend(c);
    const std::uint8_t ink = c("ink", 0);
    if (direction == 1 || direction == 3) {
        const Rows& top = strong ? (direction == 1 ? strongFrontTop : strongBackTop)
                                 : (direction == 1 ? quickFrontTop : quickBackTop);
        const Rows& legs = strong ? strongLegsStep : quickLegsStep;
        const std::size_t width = std::max(top[0].size(), legs[0].size());
        Canvas f = place(concat(pad(top, width), pad(legs, width)), legend, ink);
        return pose == 0 ? f : f.mirrored();
    }
    const Rows& top = strong ? strongSide : quickSide;
    const Rows& legs = strong ? (pose == 0 ? strongSideStride : strongSideTogether)
                              : (pose == 0 ? quickSideStride : quickSideTogether);
    // The arm swings forward on the stride and hangs as the legs pass.
    const Rows& arm =
        strong ? (pose == 0 ? strongArmForward : strongArmDown) : (pose == 0 ? quickArmForward : quickArmDown);
    const Rows body = overlay(concat(top, legs), arm, strong ? 5 : 6, strong ? 13 : 11);
    Canvas f = place(body, legend, ink);
    return direction == 0 ? f : f.mirrored();
}

} // namespace

Canvas characterFigure(const ColourTable& c, int character, int direction, int pose)
{
    return figure(c, character, direction, pose);
}

namespace {

Frames characterFrames(const ColourTable& c, int character)
{
    Frames out;
    for (int pose = 0; pose < 2; ++pose)
        for (int direction = 0; direction < 4; ++direction)
            out.push_back(figure(c, character, direction, pose));
    return out;
}

} // namespace

Frames strongCharacter(const ColourTable& c) { return characterFrames(c, 0); }
Frames quickCharacter(const ColourTable& c) { return characterFrames(c, 1); }

} // namespace vk::art
