// SPDX-License-Identifier: GPL-3.0-or-later
// The packed record format: the reader, the unpacker and the writing rules.

#include "core/graphics/ByteReader.h"
#include "core/graphics/Frame.h"
#include "core/graphics/PackedImageWriter.h"
#include "core/graphics/RleUnpacker.h"
#include "core/graphics/testing/MemoryResourceSource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <vector>

namespace vk {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One 4 x 2 frame: 236 236 236 236 / 236 7 7 236.
const Bytes workedExample = {0x00, 0x01, 0x71, 0x6D, 0x78, 0x2F, 0x72, 0x6C, 0x65, 0x00, 0x00,
                             0x04, 0x00, 0x02, 0x00, 0x00, 0xEC, 0x05, 0x07, 0x07, 0xEC};
// The last pixel of row 0 joins the next row's first, so the five leading 236s become one run:
// escape 0, value 0xEC, count 5. The two 7s stay literal, since a run takes three bytes, and so
// does the last 236. The escape is 0 because no pixel has that value.
const FramePixels workedFrame{4, 2, {236, 236, 236, 236, 236, 7, 7, 236}};

Bytes tagged(Bytes tail)
{
    // The closing zero belongs to the tag, which makes it eight bytes long.
    Bytes record = {'q', 'm', 'x', '/', 'r', 'l', 'e', 0};
    for (const std::uint8_t b : tail)
        record.push_back(b);
    return record;
}

TEST(PackedFormat, WorkedExampleIsWhatTheRulesWrite)
{
    EXPECT_EQ(packContainer(std::span(&workedFrame, 1)), workedExample);
}

TEST(PackedFormat, WorkedExampleReadsBack)
{
    ByteReader reader;
    ASSERT_TRUE(reader.openBytes(workedExample.data(), static_cast<std::uint32_t>(workedExample.size())));
    // The frame count has to be taken off first, because readRecord expects the reader to stand on
    // a record's tag.
    ASSERT_EQ(reader.readU16BE(), 1);
    Frame frame;
    ASSERT_TRUE(frame.readRecord(reader));
    EXPECT_EQ(reader.position(), workedExample.size());
    EXPECT_EQ(frame.width, 4);
    EXPECT_EQ(frame.height, 2);
    EXPECT_EQ(Bytes(frame.pixels, frame.pixels + frame.pixelCount), workedFrame.pixels);
    EXPECT_TRUE(frame.hasTransparent);
    // The hot spot of this 4 x 2 frame is its middle, half of each side.
    EXPECT_FLOAT_EQ(frame.hotSpotX, 2.0f);
    EXPECT_FLOAT_EQ(frame.hotSpotY, 1.0f);
}

struct ShapeCase {
    const char* name;
    FramePixels frame;
    int expectedEscape;
};

// pixelAt receives the running index, row by row (y * w + x), and its result is cut to eight bits.
// A side of 0 gives a frame without pixels.
FramePixels filled(std::uint16_t w, std::uint16_t h, auto&& pixelAt)
{
    FramePixels f{w, h, {}};
    for (int i = 0; i < w * h; ++i)
        f.pixels.push_back(static_cast<std::uint8_t>(pixelAt(i)));
    return f;
}

// The expected escapes follow one pattern: the lowest value that no pixel uses, or 0 when all 256
// are used. So i % 236 over 400 pixels uses 0 to 235 and expects 236, while a frame holding 0 and
// 2 expects 1. The lengths sit around the limits of a run: 256 equal pixels need 255 + 1, and 1280
// need five full runs and one of 5.
std::vector<ShapeCase> shapeCases()
{
    return {
        {"opaque noise", filled(17, 5, [](int i) { return (i * 37) % 200 + 1; }), 0},
        {"no transparency, escape 236", filled(20, 20, [](int i) { return i % 236; }), 236},
        {"all 256 values", filled(16, 32, [](int i) { return i % 256; }), 0},
        {"all 256 values in long stretches", filled(64, 64, [](int i) { return i / 16 % 256; }), 0},
        {"every value but 0", filled(255, 1, [](int i) { return i + 1; }), 0},
        {"0 used but not 1", filled(3, 1, [](int i) { return i == 1 ? 2 : 0; }), 1},
        {"width 0", FramePixels{0, 9, {}}, 0},
        {"height 0", FramePixels{9, 0, {}}, 0},
        {"run across rows", filled(32, 32, [](int i) { return i < 255 ? 236 : 3; }), 0},
        {"run longer than 255", filled(320, 4, [](int) { return 5; }), 0},
        {"stretches of 1 to 5", filled(15, 1, [](int i) { return i < 1 ? 9
                                                              : i < 3  ? 8
                                                              : i < 6  ? 7
                                                              : i < 10 ? 6
                                                                       : 5; }),
         0},
        {"stretch of 256 leaves a run of 1", filled(256, 1, [](int) { return 4; }), 0},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase; without it a failing case would be printed as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* out)
{
    *out << c.name << " (" << c.frame.width << " x " << c.frame.height << ")";
}

class PackedShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(PackedShapes, WrittenThenReadGivesTheSameFrame)
{
    const FramePixels& source = GetParam().frame;
    const Bytes record = packRecord(source);
    // Byte 12 is the escape: it follows eight bytes of tag and two each of width and height.
    EXPECT_EQ(record[12], GetParam().expectedEscape);

    ByteReader reader;
    // A lone record has no frame count, so a big-endian 1 is put before it to make a container.
    Bytes container = {0, 1};
    container.insert(container.end(), record.begin(), record.end());
    ASSERT_TRUE(reader.openBytes(container.data(), static_cast<std::uint32_t>(container.size())));
    reader.readU16BE();
    Frame frame;
    ASSERT_TRUE(frame.readRecord(reader));
    EXPECT_EQ(reader.position(), container.size()) << "the record must end with its last pixel";
    EXPECT_EQ(frame.width, source.width);
    EXPECT_EQ(frame.height, source.height);
    EXPECT_EQ(Bytes(frame.pixels, frame.pixels + frame.pixelCount), source.pixels);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, so two case names must not differ in punctuation alone. "width 0" becomes "width_0".
INSTANTIATE_TEST_SUITE_P(Shapes, PackedShapes, testing::ValuesIn(shapeCases()), [](const auto& test) {
    std::string name = test.param.name;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

TEST(PackedFormat, EmptyFrameRecordIsThirteenBytes)
{
    // After the tag come width 0, height 7 and escape 0, which makes 8 + 2 + 2 + 1 = 13 bytes with
    // no tokens behind them.
    EXPECT_EQ(packRecord(FramePixels{0, 7, {}}), tagged({0, 0, 0, 7, 0}));
}

TEST(PackedFormat, WriterSplitsLongStretchesAt255)
{
    const Bytes record = packRecord(filled(600, 1, [](int) { return 9; }));
    // A run's count is a single byte, so 600 equal pixels are written as 255 + 255 + 90, each part
    // with its own escape and value.
    EXPECT_EQ(Bytes(record.begin() + 13, record.end()), (Bytes{0, 9, 255, 0, 9, 255, 0, 9, 90}));
}

TEST(PackedFormat, EscapeValueOfAFullFrameIsOnlyWrittenAsRuns)
{
    const Bytes record = packRecord(filled(257, 1, [](int i) { return i == 256 ? 0 : i; }));
    // Escape 0; the lone 0 pixels become E, 0, 1.
    EXPECT_EQ(record[12], 0);
    // The first three bytes are pixel 0 as a run of one; the fourth is pixel 1, a plain literal.
    EXPECT_EQ(Bytes(record.begin() + 13, record.begin() + 17), (Bytes{0, 0, 1, 1}));
    EXPECT_EQ(Bytes(record.end() - 3, record.end()), (Bytes{0, 0, 1}));
}

// A source starts with its escape byte, and the return value counts that byte too. In the last
// case the escape is 236: the literal 0 gives one pixel and 236, 0, 2 gives two more, so five
// bytes are consumed for three pixels.
TEST(RleUnpacker, TokenRules)
{
    struct Case {
        const char* what;
        Bytes source;
        std::int32_t pixels;
        Bytes expected;
        std::int32_t consumed;
    };
    const Case cases[] = {
        {"a zero-length run produces nothing", {9, 9, 4, 0, 1, 2}, 2, {1, 2}, 6},
        {"a run is cut at the frame's end", {9, 9, 4, 10, 7}, 3, {4, 4, 4}, 4},
        {"no pixels still takes the escape byte", {9}, 0, {}, 1},
        {"bytes after the last pixel are not read", {9, 1, 2, 3, 4}, 2, {1, 2}, 3},
        {"a literal equal to no escape", {236, 0, 236, 0, 2}, 3, {0, 0, 0}, 5},
    };
    for (const Case& c : cases) {
        RleUnpacker unpacker;
        EXPECT_EQ(unpacker.unpack(c.source.data(), static_cast<std::uint32_t>(c.source.size()), c.pixels), c.consumed)
            << c.what;
        EXPECT_EQ(Bytes(unpacker.output(), unpacker.output() + unpacker.outputSize()), c.expected) << c.what;
    }
}

TEST(RleUnpacker, SourceEndingEarlyIsTruncatedNotOverread)
{
    // Each source is a copy of exactly its bytes, so that the sanitizers
    // catch any read past them.
    const Bytes cases[] = {{}, {9}, {9, 1}, {9, 1, 9}, {9, 1, 9, 5}};
    // Ten pixels are asked for each time, and the sources stop at a different point of the token
    // stream: before the escape byte, right after it, after a literal, after a run's escape, and
    // after a run's value but before its count.
    for (const Bytes& c : cases) {
        const auto heap = std::make_unique<std::uint8_t[]>(c.size() + 1);
        std::copy(c.begin(), c.end(), heap.get());
        RleUnpacker unpacker;
        EXPECT_EQ(unpacker.unpack(heap.get(), static_cast<std::uint32_t>(c.size()), 10), RleUnpacker::truncated)
            << c.size() << " bytes";
    }
}

TEST(ByteReader, ReadsAreBoundedByTheData)
{
    const Bytes bytes = {0x12, 0x34, 0x56};
    ByteReader reader;
    ASSERT_TRUE(reader.openBytes(bytes.data(), 3));
    EXPECT_TRUE(reader.borrowed());
    EXPECT_EQ(reader.readU16BE(), 0x1234);
    EXPECT_EQ(reader.readU16BE(), 0) << "a value cut short reads as 0";
    // The failed read still used up the one byte left, so the position is at the end and not back
    // at 2.
    EXPECT_EQ(reader.position(), 3u);
    reader.skip(100);
    EXPECT_EQ(reader.position(), 3u);
    EXPECT_EQ(reader.remaining(), 0u);
}

TEST(ByteReader, MatchTagMovesOnlyOnAMatch)
{
    const Bytes bytes = tagged({1});
    ByteReader reader;
    ASSERT_TRUE(reader.openBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    EXPECT_FALSE(reader.matchTag("qmx/rlf"));
    // The comparison covers the string's terminator, so the 0 after "rl" meets the "e" in the data
    // and fails.
    EXPECT_FALSE(reader.matchTag("qmx/rl")) << "the zero byte is part of the tag";
    EXPECT_EQ(reader.position(), 0u);
    EXPECT_TRUE(reader.matchTag("qmx/rle"));
    EXPECT_EQ(reader.position(), 8u);
    // One byte is left, while "x" with its terminator needs two.
    EXPECT_FALSE(reader.matchTag("x")) << "a tag longer than the data left";
}

TEST(ByteReader, OpensResourcesInPlaceAndFilesIntoMemory)
{
    MemoryResourceSource source;
    source.add(ResourceKind::PackedImage, 246, workedExample);
    // The same bytes are stored under another kind, so only the kind can be the reason when 247 is
    // refused.
    source.add(ResourceKind::Bitmap, 247, workedExample);

    ByteReader reader;
    ASSERT_TRUE(reader.open(source, 246));
    EXPECT_TRUE(reader.borrowed());
    EXPECT_EQ(reader.current(), source.find(ResourceKind::PackedImage, 246)->data()) << "no copy";
    EXPECT_FALSE(reader.open(source, 247)) << "only packed images are containers";

    const auto path = std::filesystem::temp_directory_path() / "vk_byte_reader_test.qmx";
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the reader opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(workedExample.data()), static_cast<std::streamsize>(workedExample.size()));
    ASSERT_TRUE(reader.open(path.string()));
    EXPECT_FALSE(reader.borrowed());
    EXPECT_EQ(reader.size(), workedExample.size());
    // The same reader was used on a resource before; reading the count here shows that opening the
    // file put it back at the start.
    EXPECT_EQ(reader.readU16BE(), 1);

    std::ofstream(path, std::ios::binary | std::ios::trunc).close();
    EXPECT_FALSE(reader.open(path.string())) << "an empty file";
    EXPECT_FALSE(reader.open((path.string() + ".missing")));
    std::filesystem::remove(path);
}

} // namespace
} // namespace vk
