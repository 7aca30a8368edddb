// SPDX-License-Identifier: GPL-3.0-or-later
// Every colour choice keeps apart what a player must tell apart, for the
// eye it is made for: the things are the game's own pictures in its play
// palette, each looked at as the mean light of its pixels (outlines left
// out: both sides of a pair share them), shown through the mode, seen
// through the simulated eye (Machado et al. 2009, severity 1.0) and
// compared by CIEDE2000.

#include "core/graphics/ColourModes.h"
#include "core/graphics/ColourModesApi.h"
#include "core/graphics/ColourVision.h"
#include "core/graphics/Frame.h"
#include "core/graphics/ImageSet.h"
#include "core/graphics/Palette.h"
#include "core/seams/ResourceIds.h"

#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vk {
namespace {

// The outline ramp of the play palette (its first ramp after white): the
// edge of every sprite.
constexpr int firstOutline = 1;
constexpr int lastOutline = 4;
constexpr double enoughDifference = 10.0;
// The board fills the top of the play screen's background.
constexpr int boardHeight = 320;

struct Thing {
    std::string name;
    int container;
    int frame;
    // Which of the frame's pixels make up the thing; all visible ones but
    // the outline when empty.
    std::function<bool(const Frame&, int x, int y)> part;
};

std::uint8_t pixelAt(const Frame& f, int x, int y) { return f.pixels[y * f.width + x]; }

bool isCorner(const Frame& f, int x, int y) { return pixelAt(f, x, y) == pixelAt(f, 0, 0); }

const std::vector<Thing>& things()
{
    static const std::vector<Thing> list = {
        {"digit", resource::digit, 0, {}},
        {"cherry", resource::cherry, 0, {}},
        {"ghost", resource::ghost, 0, {}},
        {"floor", resource::playScreen, 0, [](const Frame&, int, int y) { return y < boardHeight; }},
        {"strong character", resource::strongCharacter, 0, {}},
        {"quick character", resource::quickCharacter, 0, {}},
        {"number digit", resource::numberDigits, 4, [](const Frame& f, int x, int y) { return !isCorner(f, x, y); }},
        {"number ground", resource::numberDigits, 4, isCorner},
        {"panel place unlit", resource::digitPanel, 0, {}},
        {"panel place lit", resource::digitPanel, 1, {}},
    };
    return list;
}

struct Pair {
    const char* first;
    const char* second;
};

constexpr Pair pairs[] = {
    {"digit", "cherry"},
    {"digit", "floor"},
    {"cherry", "floor"},
    {"ghost", "floor"},
    {"strong character", "quick character"},
    {"number digit", "number ground"},
    {"panel place unlit", "panel place lit"},
};

struct Eye {
    ColourMode mode;
    colour::Vision vision;
};

// Each mode for the eye it is made for; the game's own and high contrast
// for a normal eye.
constexpr Eye eyes[] = {
    {ColourMode::Game, colour::Vision::Normal},         {ColourMode::RedWeak, colour::Vision::Protan},
    {ColourMode::GreenWeak, colour::Vision::Deutan},    {ColourMode::BlueWeak, colour::Vision::Tritan},
    {ColourMode::HighContrast, colour::Vision::Normal},
};

class ColourModes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(palette.loadFromBitmap(embeddedResourceSource(), resource::playColours));
        for (const Thing& t : things()) {
            auto& set = sets[t.container];
            if (!set) {
                set = std::make_unique<ImageSet>();
                ASSERT_TRUE(set->load(embeddedResourceSource(), t.container));
            }
        }
    }

    // The mean light of the thing's pixels as the eye sees them through
    // the mode, in CIELAB.
    colour::Lab look(const Thing& thing, const Eye& eye) const
    {
        const auto shown = showColours(eye.mode, palette.entries());
        const Frame* f = sets.at(thing.container)->peek(thing.frame);
        colour::Rgb sum;
        int count = 0;
        for (int y = 0; y < f->height; ++y)
            for (int x = 0; x < f->width; ++x) {
                const std::uint8_t p = pixelAt(*f, x, y);
                if (p == transparentIndex)
                    continue;
                if (thing.part ? !thing.part(*f, x, y) : (p >= firstOutline && p <= lastOutline))
                    continue;
                const PaletteEntry& e = shown[p];
                const colour::Rgb seen =
                    colour::toLinear(colour::simulate(eye.vision, {e.red / 255.0, e.green / 255.0, e.blue / 255.0}));
                sum.r += seen.r;
                sum.g += seen.g;
                sum.b += seen.b;
                ++count;
            }
        EXPECT_GT(count, 0) << thing.name;
        const double n = count > 0 ? count : 1;
        return colour::toLab(colour::toEncoded({sum.r / n, sum.g / n, sum.b / n}));
    }

    const Thing& thing(const std::string& name) const
    {
        for (const Thing& t : things())
            if (t.name == name)
                return t;
        throw std::out_of_range(name);
    }

    Palette palette;
    std::map<int, std::unique_ptr<ImageSet>> sets;
};

TEST_F(ColourModes, EveryPairStaysApartForTheEyeEachModeIsFor)
{
    for (const Eye& eye : eyes)
        for (const Pair& pair : pairs) {
            const double difference = colour::ciede2000(look(thing(pair.first), eye), look(thing(pair.second), eye));
            std::printf("%-13s %-34s %6.1f\n", std::string(colourModeName(eye.mode)).c_str(),
                        (std::string(pair.first) + " / " + pair.second).c_str(), difference);
            EXPECT_GE(difference, enoughDifference)
                << colourModeName(eye.mode) << ": " << pair.first << " against " << pair.second;
        }
}

// A mode made for an eye does better for it than the game's own colours:
// its closest pair is further apart than theirs.
TEST_F(ColourModes, EachWeakModeBeatsTheGamesOwnColoursForItsEye)
{
    auto closest = [this](ColourMode mode, colour::Vision vision) {
        double least = 1e9;
        for (const Pair& pair : pairs)
            least = std::min(
                least,
                colour::ciede2000(look(thing(pair.first), {mode, vision}), look(thing(pair.second), {mode, vision})));
        return least;
    };
    for (const Eye& eye : eyes) {
        if (eye.vision == colour::Vision::Normal)
            continue;
        const double own = closest(ColourMode::Game, eye.vision);
        const double mode = closest(eye.mode, eye.vision);
        std::printf("%-10s closest pair %5.1f, with the game's own colours %5.1f\n",
                    std::string(colourModeName(eye.mode)).c_str(), mode, own);
        EXPECT_GT(mode, own) << colourModeName(eye.mode);
    }
}

TEST(ColourModeColours, TheGamesOwnIsUnchangedAndNoModeTouchesTheUnshownEntries)
{
    Palette palette;
    ASSERT_TRUE(palette.loadFromBitmap(embeddedResourceSource(), resource::playColours));
    auto entries = palette.entries();
    entries[240] = {1, 2, 3, 4};
    EXPECT_EQ(showColours(ColourMode::Game, entries), entries);
    for (ColourMode mode : colourModes) {
        const auto shown = showColours(mode, entries);
        for (std::size_t i = shownPaletteEntries; i < shown.size(); ++i)
            EXPECT_EQ(shown[i], entries[i]) << colourModeName(mode) << " entry " << i;
        // Black and white stay what they are: the screens' edges and text.
        EXPECT_EQ(shown[235], (PaletteEntry{0, 0, 0, paletteNoCollapse})) << colourModeName(mode);
        if (mode != ColourMode::HighContrast) {
            const PaletteEntry white = shown[0];
            EXPECT_GE(std::min({white.red, white.green, white.blue}), 250) << colourModeName(mode);
        }
        EXPECT_EQ(colourModeFromName(colourModeName(mode)), mode);
    }
    EXPECT_FALSE(colourModeFromName("sepia"));
    EXPECT_FALSE(colourModeFromName(""));
}

// The C entry points give what the C++ ones give, in place too.
TEST(ColourModeColours, TheCEntryPointsGiveTheSameColours)
{
    Palette palette;
    ASSERT_TRUE(palette.loadFromBitmap(embeddedResourceSource(), resource::playColours));
    ASSERT_EQ(vk_colour_mode_count(), static_cast<int>(colourModes.size()));
    for (int m = 0; m < vk_colour_mode_count(); ++m) {
        const ColourMode mode = colourModes[static_cast<std::size_t>(m)];
        EXPECT_EQ(std::string(vk_colour_mode_name(m)), colourModeName(mode));
        EXPECT_EQ(std::string(vk_colour_mode_text(m)), colourModeText(mode));
        EXPECT_EQ(vk_colour_mode_of_name(vk_colour_mode_name(m)), m);
        std::vector<unsigned char> rgb;
        for (int i = 0; i < shownPaletteEntries; ++i) {
            const PaletteEntry& e = palette.entries()[static_cast<std::size_t>(i)];
            rgb.insert(rgb.end(), {e.red, e.green, e.blue});
        }
        vk_show_colours(m, rgb.data(), rgb.data(), shownPaletteEntries);
        const auto shown = showColours(mode, palette.entries());
        for (int i = 0; i < shownPaletteEntries; ++i) {
            const PaletteEntry& e = shown[static_cast<std::size_t>(i)];
            const std::size_t at = 3 * static_cast<std::size_t>(i);
            ASSERT_EQ((std::array<int, 3>{rgb[at], rgb[at + 1], rgb[at + 2]}),
                      (std::array<int, 3>{e.red, e.green, e.blue}))
                << colourModeName(mode) << " entry " << i;
        }
    }
    EXPECT_EQ(vk_colour_mode_name(-1), nullptr);
    EXPECT_EQ(vk_colour_mode_name(vk_colour_mode_count()), nullptr);
    EXPECT_EQ(vk_colour_mode_of_name("sepia"), -1);
    EXPECT_EQ(vk_colour_mode_of_name(nullptr), -1);
    unsigned char one[3] = {200, 10, 10};
    vk_show_colours(99, one, one, 1);
    EXPECT_EQ(one[0], 200);
}

// Rows of the published test data for CIEDE2000 (Sharma, Wu and Dalal
// 2005), among them the ones that catch a wrong hue mean and a wrong
// rotation term.
TEST(ColourDifference, MatchesThePublishedTestData)
{
    struct Row {
        colour::Lab first, second;
        double difference;
    };
    const Row rows[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, -1.3802, -84.2814}, {50.0, 0.0, -82.7485}, 1.0000},
        {{50.0, 2.5, 0.0}, {50.0, 0.0, -2.5}, 4.3065},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {{50.0, 2.5, 0.0}, {50.0, 3.1736, 0.5854}, 1.0000},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(colour::ciede2000(row.first, row.second), row.difference, 1e-4);
        EXPECT_NEAR(colour::ciede2000(row.second, row.first), row.difference, 1e-4);
    }
}

TEST(ColourVision, TheSimulatedEyesKeepGreyAndLoseTheirAxis)
{
    const colour::Rgb grey{0.5, 0.5, 0.5};
    const colour::Rgb red{1.0, 0.0, 0.0};
    const colour::Rgb green{0.0, 0.6, 0.0};
    for (colour::Vision vision : {colour::Vision::Protan, colour::Vision::Deutan, colour::Vision::Tritan}) {
        const colour::Rgb seen = colour::simulate(vision, grey);
        EXPECT_NEAR(seen.r, 0.5, 0.01);
        EXPECT_NEAR(seen.g, 0.5, 0.01);
        EXPECT_NEAR(seen.b, 0.5, 0.01);
    }
    const auto apart = [&](colour::Vision vision) {
        return colour::ciede2000(colour::toLab(colour::simulate(vision, red)),
                                 colour::toLab(colour::simulate(vision, green)));
    };
    const double normal = apart(colour::Vision::Normal);
    EXPECT_LT(apart(colour::Vision::Protan), normal / 2);
    EXPECT_LT(apart(colour::Vision::Deutan), normal / 2);
    // Lab and back is the same colour.
    const colour::Rgb back = colour::fromLab(colour::toLab({0.2, 0.4, 0.8}));
    EXPECT_NEAR(back.r, 0.2, 1e-6);
    EXPECT_NEAR(back.g, 0.4, 1e-6);
    EXPECT_NEAR(back.b, 0.8, 1e-6);
}

} // namespace
} // namespace vk
