// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/synth/Render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace vk::synth {
namespace {

// Renders short text descriptions to unsigned 8-bit samples and checks the sound by measuring it:
// its length, its distance from the silent level of 128, and how often it rises through that
// level. Text goes through parse, then renderSamples, then the measuring helpers. If parsing
// fails, the error's line and message are reported and the test goes on with an empty Description.
Description parse(const std::string& text)
{
    const ParseResult r = parseDescription(text);
    EXPECT_TRUE(r.description) << r.error.line << ": " << r.error.message;
    return r.description.value_or(Description{});
}

// Counts cycles as rises from below 128 to 128 or above. Both samples of a pair must lie in
// [begin, end), so a rise across the seam of two ranges counts in neither, and leaving silence at
// 128 adds none.
int upwardCrossings(const std::vector<std::uint8_t>& s, std::size_t begin, std::size_t end)
{
    int n = 0;
    for (std::size_t i = begin + 1; i < end; ++i)
        if (s[i - 1] < 128 && s[i] >= 128)
            ++n;
    return n;
}

int peakDeviation(const std::vector<std::uint8_t>& s)
{
    int peak = 0;
    for (const auto v : s)
        peak = std::max(peak, std::abs(int(v) - 128));
    return peak;
}

TEST(RenderTest, StartsAndEndsOnSilenceAtThePeakAskedFor)
{
    // A square wave would click at both ends without the fades.
    const auto s = renderSamples(parse("name x\nlevel 0.6\nvoice square\n for 0.2\n pitch 300\n envelope 0 0 1 0\n"));
    ASSERT_EQ(s.size(), 2205u);
    EXPECT_EQ(s.front(), 128);
    EXPECT_EQ(s.back(), 128);
    EXPECT_EQ(peakDeviation(s), 76); // 0.6 of 127
    // The fade is 4 ms: the samples next to the ends are near silence, not at full level.
    EXPECT_LE(std::abs(int(s[1]) - 128), 3);
    EXPECT_LE(std::abs(int(s[s.size() - 2]) - 128), 3);
}

TEST(RenderTest, FullLevelStaysInsideTheSampleRange)
{
    const auto s = renderSamples(parse("name x\nlevel 1\nvoice saw\n for 0.1\n pitch 200\n"));
    // Full level swings 127 steps either way, from 128 - 127 = 1 to 128 + 127 = 255, so 0 stays
    // unused.
    EXPECT_EQ(*std::max_element(s.begin(), s.end()), 255);
    EXPECT_GE(*std::min_element(s.begin(), s.end()), 1);
}

TEST(RenderTest, EachWaveformSoundsAtItsPitch)
{
    for (const char* wave : {"sine", "square", "triangle", "saw"}) {
        const auto s =
            renderSamples(parse(std::string("name x\nrate 16000\nvoice ") + wave + "\n for 1\n pitch 500\n"));
        EXPECT_NEAR(upwardCrossings(s, 0, s.size()), 500, 2) << wave;
    }
    const auto notes = renderSamples(parse("name x\nrate 16000\nvoice sine\n step 0.5\n notes A4 A5\n"));
    // Each note fills 0.5 s, or 8000 samples: A4 at 440 Hz gives 220 cycles, A5 at 880 Hz gives
    // 440.
    EXPECT_NEAR(upwardCrossings(notes, 0, 8000), 220, 2);
    EXPECT_NEAR(upwardCrossings(notes, 8000, 16000), 440, 2);
}

TEST(RenderTest, NarrowPulsesCarryNoOffset)
{
    const auto s = renderSamples(parse("name x\nvoice square\n for 0.5\n pitch 400\n duty 0.125\n"));
    double sum = 0.0;
    for (const auto v : s)
        sum += v - 128.0;
    // A pulse high for 0.125 of its period would average 0.125 - 0.875 = -0.75 of its amplitude if
    // its offset were kept.
    EXPECT_NEAR(sum / double(s.size()), 0.0, 0.5);
}

TEST(RenderTest, SweepsAreExponentialUnlessAskedOtherwise)
{
    // 200 to 800 Hz over a second: the second half holds twice the cycles of
    // the first when the sweep is exponential, 325 against 175 when linear.
    const auto e = renderSamples(parse("name x\nvoice sine\n for 1\n pitch 200 800\n"));
    const auto l = renderSamples(parse("name x\nvoice sine\n for 1\n pitch 200 800 lin\n"));
    const std::size_t half = 11025 / 2;
    // The exponential sweep makes 200 / ln 4 * (4^0.5 - 1) = 144 cycles by the middle and 433 in
    // all, leaving 289.
    EXPECT_NEAR(upwardCrossings(e, 0, half), 144, 2);
    EXPECT_NEAR(upwardCrossings(e, half, e.size()), 289, 2);
    EXPECT_NEAR(upwardCrossings(l, 0, half), 175, 2);
    EXPECT_NEAR(upwardCrossings(l, half, l.size()), 325, 2);
}

TEST(RenderTest, VoicesStartWhereTheySay)
{
    const auto s = renderSamples(parse("name x\nvoice sine\n at 0.5\n for 0.25\n pitch 440\n"));
    // 0.75 s at 11025 Hz is 8268.75 samples, rounded up. The voice starts at 5512.5, so index 5512
    // is left out of both checks below.
    ASSERT_EQ(s.size(), 8269u);
    EXPECT_TRUE(std::all_of(s.begin(), s.begin() + 5512, [](auto v) { return v == 128; }));
    EXPECT_GT(peakDeviation(std::vector<std::uint8_t>(s.begin() + 5513, s.end())), 90);
}

TEST(RenderTest, NoiseIsFixedByItsSeed)
{
    const std::string base = "name x\nvoice noise\n for 0.1\n";
    const auto a = renderSamples(parse(base + " seed 7\n"));
    const auto b = renderSamples(parse(base + " seed 7\n"));
    const auto c = renderSamples(parse(base + " seed 8\n"));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_GT(upwardCrossings(a, 0, a.size()), 200);
}

TEST(RenderTest, FiltersShapeTheNoise)
{
    const std::string base = "name x\nvoice noise\n for 0.5\n seed 5\n";
    const auto white = renderSamples(parse(base));
    const auto low = renderSamples(parse(base + " lowpass 200\n"));
    const auto high = renderSamples(parse(base + " highpass 3000\n"));
    // The seed is shared, so the counts differ only through the filter.
    const int w = upwardCrossings(white, 0, white.size());
    EXPECT_LT(upwardCrossings(low, 0, low.size()) * 2, w);
    EXPECT_GT(upwardCrossings(high, 0, high.size()), w);
}

TEST(RenderTest, EnvelopeShape)
{
    const Envelope e{0.1, 0.2, 0.5, 0.4};
    struct Case {
        double t;
        double gain;
    };
    // Attack is linear; decay and release follow the square of the time left. Halfway through the
    // decay that gives 0.5 + 0.5 * 0.5^2 = 0.625, and halfway through the release 0.5 * 0.5^2 =
    // 0.125.
    for (const Case c : {Case{0.0, 0.0}, Case{0.05, 0.5}, Case{0.1, 1.0}, Case{0.2, 0.625}, Case{0.3, 0.5},
                         Case{0.6, 0.5}, Case{0.8, 0.125}, Case{1.0, 0.0}})
        EXPECT_NEAR(envelopeGain(e, c.t, 1.0), c.gain, 1e-12) << c.t;
}

} // namespace
} // namespace vk::synth
