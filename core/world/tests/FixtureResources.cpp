// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/world/tests/FixtureResources.h"

#include "core/graphics/Frame.h"
#include "core/graphics/PackedImageWriter.h"
#include "core/seams/ResourceIds.h"

#include <string>
#include <vector>

namespace vk::testing {

namespace {

// Builds the pictures and sounds for the World tests in memory. The shapes function lists the
// frames of each image set, build packs them and adds one short wave under every sound id, and
// fixtureResources keeps the result for all callers. Colours come from fixtureColour, so a pixel's
// palette index leads back to its set and frame.
FramePixels filled(int width, int height, std::uint8_t colour)
{
    FramePixels f;
    f.width = static_cast<std::uint16_t>(width);
    f.height = static_cast<std::uint16_t>(height);
    f.pixels.assign(static_cast<std::size_t>(width * height), colour);
    return f;
}

// Opaque inside the rectangle, transparent around it.
FramePixels framed(int width, int height, std::uint8_t colour, int left, int top, int right, int bottom)
{
    // The right and bottom edges belong to the rectangle: 6, 4, 25, 29 in a 32 by 32 frame leaves
    // 20 by 26 opaque pixels.
    FramePixels f = filled(width, height, transparentIndex);
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c)
            f.pixels[static_cast<std::size_t>(r * width + c)] = colour;
    }
    return f;
}

struct SetShape {
    int id;
    std::vector<FramePixels> frames;
};

// Code that draws picks a frame by its place in the list, so the order counts as much as the
// sizes. World::render, for one, takes frame 3 of the play screen as the game-over caption.
std::vector<SetShape> shapes()
{
    std::vector<SetShape> all;
    auto add = [&all](int id, std::vector<FramePixels> frames) { all.push_back({id, std::move(frames)}); };
    // Hands make the colour of frame i. The set given here must be the id the frames are added
    // under, or they would carry another set's colours.
    auto many = [](int set, int count, auto make) {
        std::vector<FramePixels> frames;
        for (int i = 0; i < count; ++i)
            frames.push_back(make(fixtureColour(set, i)));
        return frames;
    };
    add(resource::numberDigits, many(resource::numberDigits, 10, [](std::uint8_t c) { return filled(16, 18, c); }));
    add(resource::digitPanel,
        {filled(12, 24, fixtureColour(resource::digitPanel, 0)), filled(12, 24, fixtureColour(resource::digitPanel, 1)),
         filled(20, 24, fixtureColour(resource::digitPanel, 2)),
         filled(20, 24, fixtureColour(resource::digitPanel, 3))});
    for (const int id : {resource::strongCharacter, resource::quickCharacter, resource::ghost})
        add(id, many(id, 8, [](std::uint8_t c) { return framed(32, 32, c, 6, 4, 25, 29); }));
    add(resource::tiles,
        {filled(32, 32, transparentIndex), filled(32, 32, fixtureColour(resource::tiles, 1)),
         filled(32, 32, fixtureColour(resource::tiles, 2)),
         framed(32, 32, fixtureColour(resource::tiles, 3), 2, 2, 29, 29)});
    add(resource::digit, many(resource::digit, 4, [](std::uint8_t c) { return framed(32, 32, c, 8, 8, 23, 23); }));
    // Leaves the top row and the rightmost column transparent.
    add(resource::cherry, {framed(27, 30, fixtureColour(resource::cherry, 0), 0, 1, 25, 29)});
    add(resource::playScreen,
        {filled(320, 400, fixtureColour(resource::playScreen, 0)),
         filled(62, 56, fixtureColour(resource::playScreen, 1)), filled(62, 56, fixtureColour(resource::playScreen, 2)),
         filled(180, 24, fixtureColour(resource::playScreen, 3))});
    add(resource::titleScreen,
        {filled(320, 400, fixtureColour(resource::titleScreen, 0)),
         filled(154, 10, fixtureColour(resource::titleScreen, 1)),
         filled(50, 66, fixtureColour(resource::titleScreen, 2))});
    std::vector<FramePixels> between{filled(320, 400, fixtureColour(resource::levelScreen, 0)),
                                     filled(148, 9, fixtureColour(resource::levelScreen, 1))};
    // Frames 2 to 7 are the six slogans that renderBetweenLevels picks with level % 6 + 2: level 1
    // shows frame 3, level 5 frame 7 and level 6 frame 2.
    for (int i = 2; i < 8; ++i)
        between.push_back(filled(320, 180, fixtureColour(resource::levelScreen, i)));
    add(resource::levelScreen, std::move(between));
    return all;
}

// Low byte first, as RIFF files need it: 11025 becomes 11 2B 00 00 in hexadecimal.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void putU16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// 8-bit mono PCM at 11 025 samples per second: a few samples of silence.
std::vector<std::uint8_t> shortWave()
{
    // The RIFF size counts what follows the size field, so everything from WAVE on is collected
    // first and measured afterwards.
    std::vector<std::uint8_t> body{'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    putU32(body, 16);
    putU16(body, 1);
    putU16(body, 1);
    putU32(body, 11025);
    // Bytes per second, equal to the sample rate because a mono 8-bit sample takes one byte.
    putU32(body, 11025);
    putU16(body, 1);
    putU16(body, 8);
    // A std::string gives its four letters without the terminating zero, which would shift the
    // size field after it.
    const std::string data = "data";
    body.insert(body.end(), data.begin(), data.end());
    putU32(body, 8);
    // Samples of 8 bits are unsigned, so silence is 128 and not 0.
    body.insert(body.end(), 8, 128);
    std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
    putU32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

MemoryResourceSource build()
{
    MemoryResourceSource source;
    for (const SetShape& set : shapes())
        source.add(ResourceKind::PackedImage, set.id, packContainer(set.frames));
    for (const int id : resource::waves)
        source.add(ResourceKind::Wave, id, shortWave());
    return source;
}

} // namespace

std::uint8_t fixtureColour(int set, int frame)
{
    // Every set gets ten indices from 1 on, in the order of their ids.
    const int base = set == resource::numberDigits ? 0 : set - resource::digitPanel + 1;
    // Frame 2 of the digit panel gets 1 + 10 + 2 = 13. A frame number of 10 or more would run into
    // the next set's colours.
    return static_cast<std::uint8_t>(1 + base * 10 + frame);
}

const MemoryResourceSource& fixtureResources()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const MemoryResourceSource source = build();
    return source;
}

} // namespace vk::testing
