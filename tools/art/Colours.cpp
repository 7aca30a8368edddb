// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/art/Colours.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vk::art {

// Builds the palettes as named runs of neighbouring indices, each run blended between a few colour
// stops. The constructor fixes white, black and entry 236; ramp calls then claim indices upwards
// from 1, and finish must come last, because it fills what is left before black and separates
// repeated colours. Lookups turn a ramp name and shade into an index, so the order and length of
// the ramps decide the indices that drawings contain. The play and title palettes begin with the
// same sprite ramps, while the level palette has its own shorter set.
Rgb rgb(unsigned hex)
{
    // Each cast keeps the low eight bits, so 0x0c0818 becomes 12, 8, 24.
    return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8), static_cast<std::uint8_t>(hex)};
}

ColourTable::ColourTable(std::string name, int shown, Rgb entry236) : tableName(std::move(name)), used(shown)
{
    colours[0] = {255, 255, 255};
    colours[static_cast<std::size_t>(used - 1)] = {0, 0, 0};
    colours[236] = entry236;
}

int ColourTable::ramp(const std::string& name, int count, const std::vector<Rgb>& stops)
{
    // Index used - 1 is black and must stay free. The level table just fits: its ramps hold 47
    // shades, so next ends at 48, which is black's index.
    if (next + count > used - 1)
        throw std::runtime_error(tableName + ": no room for ramp " + name);
    for (int k = 0; k < count; ++k) {
        const double t = count == 1 ? 0.0 : static_cast<double>(k) / (count - 1);
        const double pos = t * static_cast<double>(stops.size() - 1);
        // The segment is capped at the last pair of stops, so the final shade is blended fully
        // onto the last stop instead of starting a segment beyond it. With 12 shades and 3 stops,
        // shade 11 has pos = 2, a = 1 and f = 1. At least one stop is needed.
        const auto a = static_cast<std::size_t>(std::min(std::floor(pos), static_cast<double>(stops.size() - 2)));
        const double f = pos - static_cast<double>(a);
        auto mix = [&](std::uint8_t p, std::uint8_t q) {
            // The subtraction is done in int, so a channel may also fall from one stop to the
            // next. Red going from 12 to 42 over four shades gives 12, 22, 32, 42.
            return static_cast<std::uint8_t>(std::lround(p + (q - p) * f));
        };
        const Rgb& p = stops[a];
        const Rgb& q = stops[std::min(a + 1, stops.size() - 1)];
        colours[static_cast<std::size_t>(next + k)] = {mix(p.r, q.r), mix(p.g, q.g), mix(p.b, q.b)};
    }
    ramps.push_back({name, next, count});
    const int first = next;
    next += count;
    return first;
}

const ColourTable::Ramp& ColourTable::find(const std::string& name) const
{
    // The first match wins, so a second ramp of the same name could not be reached.
    for (const Ramp& r : ramps)
        if (r.name == name)
            return r;
    throw std::runtime_error(tableName + ": no ramp " + name);
}

std::uint8_t ColourTable::operator()(const std::string& name, int shade) const
{
    const Ramp& r = find(name);
    // Out-of-range shades settle on the nearest end: in a 12-shade ramp, 20 gives shade 11 and -1
    // gives shade 0. A ramp ends below black, so with 236 shown entries the result can't be the
    // canvas's clear index.
    return static_cast<std::uint8_t>(r.first + std::clamp(shade, 0, r.count - 1));
}

int ColourTable::shades(const std::string& name) const { return find(name).count; }

void ColourTable::finish()
{
    // Spare entries: a soft spread of hues, so that an artist who takes over
    // has colours at hand and every shown entry still differs.
    const int spare = used - 1 - next;
    for (int k = 0; k < spare; ++k) {
        // The hue runs from 0 up to but not including 6, one unit for each sector of the colour
        // wheel.
        const double hue = 6.0 * k / std::max(spare, 1);
        // Brightness cycles through 0.35, 0.6, 0.85, 0.475 and 0.725, so that neighbouring hues
        // also differ in lightness.
        const double v = 0.35 + 0.5 * ((k * 7) % 5) / 4.0;
        const int sector = static_cast<int>(hue) % 6;
        const double f = hue - std::floor(hue);
        // p is the weakest channel, q falls from v to p across a sector and t rises from p to v.
        // With 48 spare entries, k = 8 gives hue 1 and v = 0.475, hence the colour 121, 121, 54.
        const double p = v * 0.45;
        const double q = v * (1 - 0.55 * f);
        const double t = v * (1 - 0.55 * (1 - f));
        double r = v, g = t, b = p;
        switch (sector) {
        case 1:
            r = q;
            g = v;
            b = p;
            break;
        case 2:
            r = p;
            g = v;
            b = t;
            break;
        case 3:
            r = p;
            g = q;
            b = v;
            break;
        case 4:
            r = t;
            g = p;
            b = v;
            break;
        case 5:
            r = v;
            g = p;
            b = q;
            break;
        default: break;
        }
        colours[static_cast<std::size_t>(next + k)] = {
            static_cast<std::uint8_t>(r * 255), static_cast<std::uint8_t>(g * 255), static_cast<std::uint8_t>(b * 255)};
    }
    // Entries that are not shown become black, except 236, which keeps the constructor's colour.
    for (int k = used; k < 236; ++k)
        colours[static_cast<std::size_t>(k)] = {0, 0, 0};
    for (int k = 237; k < 256; ++k)
        colours[static_cast<std::size_t>(k)] = {0, 0, 0};
    // Nudge any repeat until it is unique; the ramps are far apart, so this
    // only ever moves a colour by a step or two.
    for (int i = 1; i < used - 1; ++i) {
        auto& c = colours[static_cast<std::size_t>(i)];
        for (int tries = 0; tries < 64; ++tries) {
            bool clash = false;
            for (int j = 0; j < used; ++j)
                if (j != i && colours[static_cast<std::size_t>(j)] == c)
                    clash = true;
            if (!clash)
                break;
            // Moving towards the middle keeps a byte from wrapping round at 0 or 255. Green joins
            // in on every second try, and the search stops after 64 tries.
            c.b = static_cast<std::uint8_t>(c.b < 128 ? c.b + 1 : c.b - 1);
            if (tries % 2 == 1)
                c.g = static_cast<std::uint8_t>(c.g < 128 ? c.g + 1 : c.g - 1);
        }
    }
}

namespace {

// Ramps that both 236-colour palettes share: everything a sprite can use,
// so that the characters look the same on the title screen and in play.
void spriteRamps(ColourTable& t)
{
    // These ramps take indices 1 to 152 in both palettes, so a sprite's indices mean the same ramp
    // shades in either. Changing a count or the order here shifts every later ramp, and 82 entries
    // remain for a palette's own ramps and spares.
    t.ramp("ink", 4, {rgb(0x0c0818), rgb(0x2a2238)}); // outlines
    t.ramp("grey", 12, {rgb(0x1e1e2a), rgb(0x6a6a7c), rgb(0xe8e8f0)});
    t.ramp("skin", 8, {rgb(0x5a2a1c), rgb(0xb0623c), rgb(0xf0a878), rgb(0xffe0c0)});
    t.ramp("hair", 6, {rgb(0x1c0e08), rgb(0x5a3018), rgb(0x9a6030)});
    t.ramp("red", 12, {rgb(0x3a0610), rgb(0xa01020), rgb(0xf03a30), rgb(0xffb0a0)});
    t.ramp("blue", 10, {rgb(0x0a1440), rgb(0x2048b0), rgb(0x5a98f0), rgb(0xc0e0ff)});
    t.ramp("green", 12, {rgb(0x062010), rgb(0x1a7a2a), rgb(0x60d040), rgb(0xd8ffa0)});
    t.ramp("gold", 12, {rgb(0x3a2000), rgb(0xa06000), rgb(0xf8c020), rgb(0xfff8c0)});
    t.ramp("orange", 8, {rgb(0x401000), rgb(0xc04808), rgb(0xff9830), rgb(0xffd8a0)});
    t.ramp("wood", 14, {rgb(0x2a1206), rgb(0x6e3a14), rgb(0xb8702c), rgb(0xe8a850), rgb(0xffe0a0)});
    t.ramp("ghost", 10, {rgb(0x2a1450), rgb(0x7050b8), rgb(0xc0b0f0), rgb(0xffffff)});
    t.ramp("violet", 8, {rgb(0x1a0830), rgb(0x602090), rgb(0xc060e0), rgb(0xf0c0ff)});
    t.ramp("cyan", 8, {rgb(0x002830), rgb(0x007890), rgb(0x30d8e8), rgb(0xd0ffff)});
    t.ramp("pink", 6, {rgb(0x501030), rgb(0xd04888), rgb(0xffb8d8)});
    t.ramp("steel", 12, {rgb(0x10141c), rgb(0x384458), rgb(0x7a8aa0), rgb(0xd8e4f0)});
    t.ramp("led", 10, {rgb(0x200800), rgb(0x6a1c00), rgb(0xe06000), rgb(0xffc030), rgb(0xfffff0)});
}

} // namespace

ColourTable playColours()
{
    ColourTable t("play", 236, {255, 0, 255});
    spriteRamps(t);
    // The palette's own ramps come after the shared ones, so they can change without moving sprite
    // indices.
    t.ramp("floor", 14, {rgb(0x0c1a22), rgb(0x1e3a44), rgb(0x3a6470), rgb(0x6a9aa0)});
    t.ramp("moss", 8, {rgb(0x0c1c10), rgb(0x2a4a28), rgb(0x5a7a40)});
    t.ramp("panel", 12, {rgb(0x100c20), rgb(0x2c2450), rgb(0x5a4c90), rgb(0xa898d8)});
    t.finish();
    return t;
}

ColourTable titleColours()
{
    ColourTable t("title", 236, {255, 0, 255});
    spriteRamps(t);
    t.ramp("sky", 16, {rgb(0x06041a), rgb(0x1a1050), rgb(0x50208a), rgb(0xc04890), rgb(0xffa070)});
    t.ramp("stage", 10, {rgb(0x140a0a), rgb(0x4a2418), rgb(0x9a5a30), rgb(0xe0a060)});
    // The stops match the play palette's panel, but the ramp starts at 179 here and at 175 there,
    // so indices must come from the table in use.
    t.ramp("panel", 12, {rgb(0x100c20), rgb(0x2c2450), rgb(0x5a4c90), rgb(0xa898d8)});
    t.finish();
    return t;
}

ColourTable levelColours()
{
    ColourTable t("level", 49, {0, 0, 0});
    // Names shared with the other palettes can be shorter here: gold has 8 shades instead of 12,
    // so asking for shade 11 gives shade 7.
    t.ramp("navy", 9, {rgb(0x040a28), rgb(0x10307a), rgb(0x3070d0), rgb(0x90c8ff)});
    t.ramp("gold", 8, {rgb(0x402400), rgb(0xb07000), rgb(0xffc828), rgb(0xfff8d0)});
    t.ramp("red", 5, {rgb(0x400810), rgb(0xb01828), rgb(0xff6858)});
    t.ramp("owl", 7, {rgb(0x281408), rgb(0x6a3c18), rgb(0xb07840), rgb(0xf0d0a0)});
    t.ramp("grey", 6, {rgb(0x202030), rgb(0x707088), rgb(0xd8d8e8)});
    t.ramp("green", 5, {rgb(0x082810), rgb(0x208838), rgb(0x90f070)});
    t.ramp("skin", 3, {rgb(0xa05838), rgb(0xf0b080), rgb(0xffe8d0)});
    t.ramp("orange", 4, {rgb(0x803000), rgb(0xff8020), rgb(0xffd090)});
    t.finish();
    return t;
}

} // namespace vk::art
