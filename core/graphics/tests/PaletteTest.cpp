// SPDX-License-Identifier: GPL-3.0-or-later
// Palettes: the default ramp, gradients and colour tables of 8-bit bitmaps.

#include "core/graphics/Palette.h"

#include "core/graphics/BitmapColourTable.h"
#include "core/graphics/testing/MemoryResourceSource.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <vector>

namespace vk {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Red equals the index up to 255, so a wrong entry shows at once. Blue wraps at 256: entry 236
// gets 1652 - 1536 = 116.
std::vector<BitmapColour> distinctColours(std::size_t count)
{
    std::vector<BitmapColour> colours;
    for (std::size_t k = 0; k < count; ++k)
        colours.push_back(
            {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(255 - k), static_cast<std::uint8_t>(k * 7)});
    return colours;
}

// Every pixel is index 1, so the table needs at least two colours for the picture to be valid.
Bytes bitmap(std::size_t colours, int w = 5, int h = 3)
{
    const auto table = distinctColours(colours);
    return writeBitmap(table, w, h, Bytes(static_cast<std::size_t>(w * h), 1));
}

// The index only labels a failure. The flag is checked as well, because entries that were written
// carry paletteNoCollapse.
void expectGrey(const PaletteEntry& e, int value, int index)
{
    EXPECT_EQ(e.red, value) << index;
    EXPECT_EQ(e.green, value) << index;
    EXPECT_EQ(e.blue, value) << index;
    EXPECT_EQ(e.flags, paletteNoCollapse) << index;
}

TEST(Palette, DefaultRamp)
{
    const Palette palette;
    // The values fit 255 - 255 * k / 236 with the quotient cut to a whole number: entry 11 gives
    // 2805 / 236 = 11, hence 244. The divisor is the count and not the count less one, so entry
    // 235 ends at 2 and does not reach the end colour 0.
    const std::pair<int, int> known[] = {{0, 255}, {1, 254}, {11, 244}, {234, 3}, {235, 2}};
    for (const auto& [index, grey] : known)
        expectGrey(palette.entries()[index], grey, index);
    for (int k = 1; k < 236; ++k)
        EXPECT_LT(palette.entries()[k].red, palette.entries()[k - 1].red) << "all 236 differ";
    EXPECT_EQ(palette.entries()[236].flags, 0) << "entries past 235 are never written";
}

TEST(Palette, GradientCounts)
{
    const Palette reference;
    Palette negative;
    // A negative count works by its size, so -236 must give the same ramp as the default one.
    negative.fillGradient(0, -236, 255, 255, 255, 0, 0, 0);
    EXPECT_EQ(negative.entries(), reference.entries());

    Palette clipped;
    clipped.fillGradient(200, 1000, 0, 0, 0, 100, 100, 100);
    // The default ramp stops at 235, so a flag on entry 255 can only come from this gradient.
    EXPECT_EQ(clipped.entries()[255].flags, paletteNoCollapse) << "written up to 255, not beyond";

    Palette none;
    const std::uint32_t before = none.version();
    none.fillGradient(0, 0, 0, 0, 0, 9, 9, 9);
    EXPECT_EQ(none.entries()[0].red, 255) << "a count of 0 changes nothing";
    // The difference is exactly 1 only while no other palette is realised in between, as the
    // version numbers are shared by all palettes.
    EXPECT_EQ(none.version(), before + 1) << "but still counts as realised";
}

TEST(Palette, GradientAtTheLimitsOfItsArguments)
{
    Palette full;
    full.fillGradient(0, 256, 0, 0, 0, 255, 255, 255);
    Palette lowest;
    // INT_MIN has no positive counterpart in an int. Equality with the 256-entry ramp also shows
    // that the size is limited before the steps are worked out: spread over 2^31 steps, the 256
    // entries would all stay at 0.
    lowest.fillGradient(0, INT_MIN, 0, 0, 0, 255, 255, 255);
    EXPECT_EQ(lowest.entries(), full.entries()) << "its size is past 256 like any other";

    Palette farAway;
    const auto entries = farAway.entries();
    // Adding the entry number to this start would pass INT_MAX at the eleventh step. The next call
    // stays far below 0 for all its 100 entries.
    farAway.fillGradient(INT_MAX - 10, 100, 0, 0, 0, 9, 9, 9);
    farAway.fillGradient(INT_MIN, 100, 0, 0, 0, 9, 9, 9);
    EXPECT_EQ(farAway.entries(), entries) << "entries outside 0 to 255 are not written";
}

TEST(Palette, EveryRealizeGivesAVersionNoPaletteHadBefore)
{
    // A new game's palette may stand where an old one stood; its version must
    // still tell it apart, or presentation keeps the old colours.
    std::optional<Palette> palette;
    palette.emplace();
    const Palette* firstAddress = &*palette;
    const std::uint32_t first = palette->version();
    palette.reset();
    palette.emplace();
    // An optional builds its value in its own storage, so the address is the same; checking it
    // makes sure that the version is all that tells the two palettes apart.
    ASSERT_EQ(&*palette, firstAddress);
    EXPECT_NE(palette->version(), first);

    Palette other;
    const std::uint32_t before = palette->version();
    // With a counter in each object, two palettes could reach the same number; realising both in
    // turn checks that they do not.
    other.realize();
    palette->realize();
    EXPECT_NE(palette->version(), before);
    EXPECT_NE(palette->version(), other.version());
}

TEST(Palette, GradientTakesLowEightBits)
{
    Palette palette;
    // 266 keeps 10 and -1 keeps 255, so both ends of the gradient are the same colour, (10, 255,
    // 0).
    palette.fillGradient(10, 2, 256 + 10, -1, 0, 10, 255, 0);
    EXPECT_EQ(palette.entries()[9], Palette().entries()[9]) << "entries before start are left alone";
    EXPECT_EQ(palette.entries()[10].red, 10);
    EXPECT_EQ(palette.entries()[10].green, 255);
}

// GoogleTest builds a new fixture for each test, so the resource numbers added in one are not seen
// by the others.
class PaletteFromBitmap : public testing::Test {
protected:
    MemoryResourceSource source;
};

TEST_F(PaletteFromBitmap, TakesEntries0To235)
{
    source.add(ResourceKind::Bitmap, 139, bitmap(256));
    Palette palette;
    palette.fillGradient(236, 20, 1, 2, 3, 1, 2, 3); // marks the entries that must survive
    const std::uint32_t before = palette.version();
    ASSERT_TRUE(palette.loadFromBitmap(source, 139));
    EXPECT_GT(palette.version(), before);
    for (int k = 0; k < 236; ++k) {
        EXPECT_EQ(palette.entries()[k].red, k);
        EXPECT_EQ(palette.entries()[k].green, 255 - k);
        EXPECT_EQ(palette.entries()[k].flags, paletteNoCollapse);
    }
    EXPECT_EQ(palette.entries()[240].red, 1) << "entries 236 to 255 keep what they held";

    const auto entries = palette.entries();
    // Loading the same bitmap again changes no colour, yet must still give a newer version.
    const std::uint32_t first = palette.version();
    ASSERT_TRUE(palette.loadFromBitmap(source, 139));
    EXPECT_EQ(palette.entries(), entries);
    EXPECT_GT(palette.version(), first);
}

TEST_F(PaletteFromBitmap, ShortTableLeavesTheRestBlack)
{
    source.add(ResourceKind::Bitmap, 141, bitmap(49));
    Palette palette;
    ASSERT_TRUE(palette.loadFromBitmap(source, 141));
    EXPECT_EQ(palette.entries()[48].red, 48);
    // The table ends at index 48. Entry 49 was grey 203 in the default ramp, so black shows that
    // the load wrote the rest up to 235 instead of leaving old colours there.
    expectGrey(palette.entries()[49], 0, 49);
    expectGrey(palette.entries()[235], 0, 235);
}

TEST_F(PaletteFromBitmap, UnreadableBitmapLeavesThePaletteAlone)
{
    Bytes cut = bitmap(256);
    // 100 bytes end inside the colour table, which starts at 14 + 40 = 54.
    cut.resize(100);
    source.add(ResourceKind::Bitmap, 140, cut);
    // The content is a good bitmap, so the refusal below must come from the resource kind.
    source.add(ResourceKind::PackedImage, 139, bitmap(256));
    Palette palette;
    const auto entries = palette.entries();
    const std::uint32_t version = palette.version();
    EXPECT_FALSE(palette.loadFromBitmap(source, 140));
    EXPECT_FALSE(palette.loadFromBitmap(source, 139)) << "a packed image is not a bitmap";
    EXPECT_FALSE(palette.loadFromBitmap(std::string("/nonexistent.bmp")));
    EXPECT_FALSE(palette.loadFromBitmap(std::filesystem::temp_directory_path().string())) << "a folder";
    EXPECT_EQ(palette.entries(), entries);
    // A failed load must not count as a realise either, so the version stays as it was.
    EXPECT_EQ(palette.version(), version);
}

TEST(BitmapColourTable, ReadsWhatWriteBitmapWrote)
{
    std::string error;
    const Bytes file = bitmap(256, 154, 10);
    const BitmapColourTable table = readBitmapColourTable(file, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(table.width, 154);
    EXPECT_EQ(table.height, 10);
    ASSERT_EQ(table.colours.size(), 256u);
    EXPECT_EQ(table.colours[236].red, 236);
    EXPECT_EQ(table.colours[236].blue, static_cast<std::uint8_t>(236 * 7));
}

// Writes the lowest byte first, the byte order of bitmap headers. All four bytes must already lie
// inside the vector, because nothing here makes it grow.
void putU32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
}

TEST(BitmapColourTable, RefusesHeadersThatLie)
{
    const Bytes good = bitmap(256, 16, 18);
    const std::uint32_t size = static_cast<std::uint32_t>(good.size());
    struct Case {
        const char* what;
        std::size_t at; // where a 32-bit value is written, or SIZE_MAX to cut the file
        std::uint32_t value;
    };
    // Each case spoils one thing in an otherwise good file. The width 0xFFFFFFF0 is -16, the right
    // size with the wrong sign, and the pixel offset 70 falls inside a table that runs from 54 to
    // 1078.
    const Case cases[] = {
        {"empty file", SIZE_MAX, 0},
        {"only a file header", SIZE_MAX, 14},
        {"cut inside the colour table", SIZE_MAX, 14 + 40 + 100},
        {"cut inside the picture", SIZE_MAX, size - 1},
        {"file size larger than the file", 2, size + 1},
        {"pixel offset past the end", 10, size + 10},
        {"pixel offset inside the colour table", 10, 14 + 40 + 16},
        {"info header size past the end", 14, 0x7FFFFFF0u},
        {"info header too small", 14, 12},
        {"more than 256 colours", 46, 257},
        {"huge width", 18, 0x7FFFFFFFu},
        {"negative width", 18, 0xFFFFFFF0u},
        {"zero height", 22, 0},
        {"24 bits per pixel", 28, 24},
        {"unknown compression", 30, 3},
    };
    for (const Case& c : cases) {
        Bytes file = good;
        // Bits per pixel is a 16-bit field at 28 with the compression field right behind it at 30.
        // Writing only its low byte keeps the compression as it was, so the depth alone is tested.
        if (c.at == SIZE_MAX)
            file.resize(c.value);
        else if (c.at == 28)
            file[28] = static_cast<std::uint8_t>(c.value);
        else
            putU32(file, c.at, c.value);
        std::string error;
        const BitmapColourTable table = readBitmapColourTable(file, error);
        // A refusal has two signs that callers can rely on: an empty table and a message.
        EXPECT_TRUE(table.colours.empty()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(BitmapColourTable, AcceptsWhatOtherWritersDo)
{
    const Bytes good = bitmap(16, 4, 4);
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        std::size_t colours;
    };
    // A height of -4 means that the rows are stored from the top down; the picture still has four
    // rows, so its size is unchanged. A file size of 0 is accepted, unlike one larger than the
    // file.
    const Case cases[] = {
        {"file size left 0", 2, 0, 16},
        {"top-down picture", 22, static_cast<std::uint32_t>(-4), 16},
    };
    for (const Case& c : cases) {
        Bytes file = good;
        putU32(file, c.at, c.value);
        std::string error;
        EXPECT_EQ(readBitmapColourTable(file, error).colours.size(), c.colours) << c.what << ": " << error;
    }
}

} // namespace
} // namespace vk
