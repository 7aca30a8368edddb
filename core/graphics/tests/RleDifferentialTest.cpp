// SPDX-License-Identifier: GPL-3.0-or-later
// The unpacker decodes most tokens a window at a time and finishes near the
// ends of its buffers token by token. Both are compared here with the plain
// token rules over many random token streams and the cases where a fast
// path goes wrong first: runs and cut-off tokens at the ends of the source
// and of the frame, zero-length and long runs, escape bytes inside a run's
// value or count, frames larger than the tokens fill. Sources and frames
// are blocks of exactly their size, so that the sanitizers see any access
// past them.

#include "core/graphics/RleUnpacker.h"
#include "core/graphics/RleWindowDecoder.h"
#include "core/graphics/testing/PlainRleDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace vk {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::plainRleDecode;
using testing::PlainRleResult;

// The kinds of token streams: what pictures hold, and what only damaged or
// hand-made records do.
enum class Style { Pictures, Literals, ShortRuns, LongRuns, EscapesInRuns, ZeroRuns };
constexpr Style allStyles[] = {Style::Pictures, Style::Literals,      Style::ShortRuns,
                               Style::LongRuns, Style::EscapesInRuns, Style::ZeroRuns};

std::uint8_t literalOtherThan(std::mt19937& random, std::uint8_t escape)
{
    const auto b = static_cast<std::uint8_t>(random());
    return b == escape ? static_cast<std::uint8_t>(escape + 1 + random() % 255) : b;
}

void appendRun(Bytes& source, std::uint8_t escape, std::uint8_t value, std::uint8_t count)
{
    source.insert(source.end(), {escape, value, count});
}

// An escape byte and `tokens` tokens after it.
Bytes tokenStream(std::mt19937& random, Style style, std::uint8_t escape, std::size_t tokens)
{
    Bytes source{escape};
    for (std::size_t t = 0; t < tokens; ++t) {
        const auto roll = random() % 100;
        const auto value = static_cast<std::uint8_t>(random());
        switch (style) {
        case Style::Pictures:
            if (roll < 55)
                source.push_back(literalOtherThan(random, escape));
            else
                appendRun(source, escape, value, static_cast<std::uint8_t>(4 + random() % 60));
            break;
        case Style::Literals:
            if (roll < 95)
                source.push_back(literalOtherThan(random, escape));
            else
                appendRun(source, escape, value, static_cast<std::uint8_t>(random()));
            break;
        case Style::ShortRuns: appendRun(source, escape, value, static_cast<std::uint8_t>(random() % 17)); break;
        case Style::LongRuns:
            if (roll < 20)
                source.push_back(literalOtherThan(random, escape));
            else
                appendRun(source, escape, value, static_cast<std::uint8_t>(200 + random() % 56));
            break;
        case Style::EscapesInRuns:
            // The value, the count or both are the escape byte itself.
            if (roll < 30)
                source.push_back(literalOtherThan(random, escape));
            else if (roll < 55)
                appendRun(source, escape, escape, static_cast<std::uint8_t>(random() % 40));
            else if (roll < 80)
                appendRun(source, escape, value, escape);
            else
                appendRun(source, escape, escape, escape);
            break;
        case Style::ZeroRuns:
            if (roll < 70)
                appendRun(source, escape, value, 0);
            else if (roll < 85)
                source.push_back(literalOtherThan(random, escape));
            else
                appendRun(source, escape, value, static_cast<std::uint8_t>(random() % 3));
            break;
        }
    }
    return source;
}

// Every pixel the tokens produce when nothing stops them.
std::int32_t pixelsOf(const Bytes& source)
{
    std::int32_t total = 0;
    for (std::size_t j = 1; j < source.size();) {
        if (source[j] != source[0]) {
            ++total;
            ++j;
        } else if (source.size() - j >= 3) {
            total += source[j + 2];
            j += 3;
        } else {
            break;
        }
    }
    return total;
}

// A frame's pixel count: exactly what the tokens fill, a little less or
// more, just past where the window decoder must stop, far more, or tiny.
std::int32_t framePixels(std::mt19937& random, std::int32_t filled)
{
    const auto near = [&](std::int32_t at, std::int32_t spread) {
        const std::int32_t v =
            at - spread + static_cast<std::int32_t>(random() % static_cast<unsigned>(2 * spread + 1));
        return std::max(v, 0);
    };
    switch (random() % 7) {
    case 0: return filled;
    case 1: return near(filled, 2);
    case 2: return near(filled, 300);
    case 3: return static_cast<std::int32_t>(random() % static_cast<unsigned>(filled + 1));
    case 4: return filled + outputSlack + static_cast<std::int32_t>(random() % 300);
    case 5: return static_cast<std::int32_t>(random() % 70);
    default: return near(filled / 2, 40);
    }
}

// A copy of bytes in a block of exactly their size (null for none).
std::unique_ptr<std::uint8_t[]> exactCopy(const Bytes& bytes)
{
    if (bytes.empty())
        return nullptr;
    auto block = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.get());
    return block;
}

struct Case {
    Bytes source;
    std::int32_t pixels = 0;
};

// The source cut short now and then: at any byte, or just before its end,
// where a token is cut in two.
Case randomCase(std::mt19937& random)
{
    const Style style = allStyles[random() % std::size(allStyles)];
    const std::uint8_t escapes[] = {0, 255, 236, static_cast<std::uint8_t>(random())};
    const std::uint8_t escape = escapes[random() % std::size(escapes)];
    const std::size_t tokens = random() % 8 == 0 ? random() % 8 : 1 + random() % 700;
    Case c{tokenStream(random, style, escape, tokens), 0};
    c.pixels = framePixels(random, pixelsOf(c.source));
    switch (random() % 6) {
    case 0: c.source.resize(random() % (c.source.size() + 1)); break;
    case 1: c.source.resize(c.source.size() - std::min<std::size_t>(c.source.size(), random() % 3)); break;
    default: break;
    }
    return c;
}

void expectUnpacksAsThePlainRules(const Case& c, const std::string& what)
{
    SCOPED_TRACE(what);
    const PlainRleResult expected = plainRleDecode(c.source.data(), c.source.size(), c.pixels);
    const auto source = exactCopy(c.source);
    const auto size = static_cast<std::uint32_t>(c.source.size());

    const auto target = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(std::max(c.pixels, 1)));
    std::fill_n(target.get(), std::max(c.pixels, 1), std::uint8_t{0xAA});
    const RleUnpacker::Result got = RleUnpacker::unpackInto(source.get(), size, target.get(), c.pixels);
    ASSERT_EQ(got.consumed, expected.consumed);
    ASSERT_EQ(got.produced, expected.produced);
    ASSERT_EQ(got.runCut, expected.runCut);
    ASSERT_EQ(Bytes(target.get(), target.get() + std::max(c.pixels, 0)), expected.pixels);

    RleUnpacker unpacker;
    ASSERT_EQ(unpacker.unpack(source.get(), size, c.pixels), expected.consumed);
    ASSERT_EQ(unpacker.produced(), expected.produced);
    ASSERT_EQ(unpacker.overflowed(), expected.runCut);
    ASSERT_EQ(Bytes(unpacker.output(), unpacker.output() + unpacker.outputSize()), expected.pixels);
}

TEST(RleDifferential, UnpackIntoIsThePlainRulesOnRandomStreams)
{
    std::mt19937 random(15447);
    for (int round = 0; round < 3000; ++round) {
        const Case c = randomCase(random);
        expectUnpacksAsThePlainRules(c, "round " + std::to_string(round));
        if (HasFatalFailure())
            return;
    }
}

// A body of picture-like tokens long enough for the window decoder, then
// the case's own ending.
Case withEnding(std::uint8_t escape, const Bytes& ending, std::int32_t extraPixels)
{
    std::mt19937 random(447);
    Case c{tokenStream(random, Style::Pictures, escape, 400), 0};
    c.source.insert(c.source.end(), ending.begin(), ending.end());
    c.pixels = pixelsOf(c.source) + extraPixels;
    return c;
}

TEST(RleDifferential, EndsOfSourceAndFrame)
{
    constexpr std::uint8_t e = 7;
    struct Ending {
        const char* what;
        Bytes tokens;
        std::int32_t extraPixels; // the frame's pixels beyond what the tokens fill
    };
    const Ending endings[] = {
        {"a run is the last token and fills the frame", {e, 3, 40}, 0},
        {"a run is the last token and overfills the frame", {e, 3, 255}, -200},
        {"a run overfills the frame by one pixel", {e, 3, 255}, -1},
        {"the source ends inside a run, after its escape", {e}, 10},
        {"the source ends inside a run, after its value", {e, 3}, 10},
        {"the source ends after a whole run, the frame not full", {e, 3, 9}, 1},
        {"the frame is far larger than the tokens fill", {1, 2, 3}, 100000},
        {"zero-length runs at the end", {e, 1, 0, e, 2, 0, e, 3, 0}, 0},
        {"zero-length runs at the end of a source cut short", {e, 1, 0, e, 2, 0, e, 3, 0}, 1},
        {"a run of the escape value with the escape as count", {e, e, e}, 0},
        {"the frame ends on a literal", {9}, 0},
        {"the frame ends in the middle of the literals", {9, 8, 6, 5}, -2},
    };
    for (const Ending& ending : endings)
        expectUnpacksAsThePlainRules(withEnding(e, ending.tokens, ending.extraPixels), ending.what);

    const Case small[] = {
        {{}, 10},       {{e}, 0},       {{e}, -5},      {{e, 1, 2}, 0},     {{e, e, 1, 4}, 2},
        {{e, e, 4}, 3}, {{e, e, 4}, 4}, {{e, 4, 4}, 3}, {{e, e, 4, 0}, 10},
    };
    for (const Case& c : small)
        expectUnpacksAsThePlainRules(c, "small case of " + std::to_string(c.source.size()) + " bytes");
}

TEST(RleDifferential, EveryFrameSizeAroundTheEndOfTheWindowPath)
{
    // The window decoder stops where the next token might leave less than
    // its slack of room; every frame size across that stretch.
    std::mt19937 random(4715);
    for (const Style style : allStyles) {
        const Bytes source = tokenStream(random, style, 0, 300);
        const std::int32_t filled = pixelsOf(source);
        for (std::int32_t pixels = std::max(0, filled - 400); pixels <= filled + 2; ++pixels) {
            expectUnpacksAsThePlainRules({source, pixels}, "frame of " + std::to_string(pixels) + " pixels");
            if (HasFatalFailure())
                return;
        }
    }
}

TEST(RleDifferential, WindowDecodersStopAtATokenBoundaryWithThePixelsBeforeIt)
{
    using Decoder =
        RlePosition (*)(const std::uint8_t*, std::uint32_t, std::uint8_t*, std::int32_t, std::uint8_t, RlePosition);
    const struct {
        const char* name;
        Decoder decode;
    } decoders[] = {{"vector scan", decodeRleWindows}, {"word scan", decodeRleWindowsInWords}};
    std::mt19937 random(1547);
    for (int round = 0; round < 1500; ++round) {
        const Case c = randomCase(random);
        if (c.source.empty() || c.pixels <= 0)
            continue;
        const PlainRleResult expected = plainRleDecode(c.source.data(), c.source.size(), c.pixels);
        const auto source = exactCopy(c.source);
        const auto available = static_cast<std::uint32_t>(c.source.size());
        for (const auto& d : decoders) {
            SCOPED_TRACE(::testing::Message() << d.name << ", round " << round);
            const auto target = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(c.pixels));
            const RlePosition stop = d.decode(source.get(), available, target.get(), c.pixels, c.source[0], {1, 0});
            const std::pair<std::uint32_t, std::int32_t> at{stop.source, stop.target};
            ASSERT_NE(std::find(expected.boundaries.begin(), expected.boundaries.end(), at), expected.boundaries.end())
                << "stopped at byte " << stop.source << ", pixel " << stop.target;
            ASSERT_EQ(Bytes(target.get(), target.get() + stop.target),
                      Bytes(expected.pixels.begin(), expected.pixels.begin() + stop.target));
            // With room for any token in the frame, only the source's end
            // stops it: all but its last window are decoded here.
            if (c.pixels - stop.target >= outputSlack + 255 + static_cast<std::int32_t>(rleWindowBytes)) {
                ASSERT_LT(available - stop.source, rleWindowReach);
            }
        }
    }
}

TEST(RleDifferential, EscapeScansFindEveryEscapeByte)
{
    std::mt19937 random(236);
    Bytes window(rleWindowBytes);
    for (int round = 0; round < 2000; ++round) {
        const auto escape = static_cast<std::uint8_t>(round < 4 ? round * 85 : random());
        const auto density = random() % 101; // per cent of escape bytes
        for (auto& b : window)
            b = random() % 100 < density ? escape : literalOtherThan(random, escape);
        const auto block = exactCopy(window);
        std::uint64_t expected = 0;
        for (std::size_t k = 0; k < window.size(); ++k)
            expected |= std::uint64_t{window[k] == escape} << k;
        ASSERT_EQ(scanEscapes(block.get(), escape), expected) << "round " << round;
        ASSERT_EQ(scanEscapesInWords(block.get(), escape), expected) << "round " << round;
    }
}

} // namespace
} // namespace vk
