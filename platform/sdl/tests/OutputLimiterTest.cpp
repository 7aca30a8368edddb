// SPDX-License-Identifier: GPL-3.0-or-later
// The mix of sounds at once never clips, and a sound alone keeps its level:
// the samples as the mixer would add them, through the limiter.
#include "platform/sdl/OutputLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

namespace vk {
namespace {

constexpr int rate = 44100;

// A tone of `amplitude` (of full scale) for `seconds`, mono.
std::vector<std::int32_t> tone(double amplitude, double hertz, double seconds)
{
    std::vector<std::int32_t> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int32_t>(std::lround(
            amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * hertz * static_cast<double>(i) / rate)));
    return s;
}

// What the mixer's sum of these sounds, each converted with headroom, gives
// after the limiter; the sounds start together.
std::vector<std::int16_t> mixAndLimit(OutputLimiter& limiter, const std::vector<std::vector<std::int32_t>>& sounds)
{
    std::size_t length = 0;
    for (const auto& s : sounds)
        length = std::max(length, s.size());
    std::vector<std::int16_t> mixed(length);
    for (std::size_t i = 0; i < length; ++i) {
        std::int32_t sum = 0;
        for (const auto& s : sounds)
            sum += i < s.size() ? OutputLimiter::withHeadroom(s[i]) : 0;
        mixed[i] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767)); // as the mixer cuts
    }
    // In the mixer's blocks, as the audio thread hands them over.
    for (std::size_t at = 0; at < mixed.size(); at += 512)
        limiter.process(std::span(mixed).subspan(at, std::min<std::size_t>(512, mixed.size() - at)), 1);
    return mixed;
}

std::int32_t peakOf(const std::vector<std::int16_t>& s, std::size_t from = 0)
{
    std::int32_t peak = 0;
    for (std::size_t i = from; i < s.size(); ++i)
        peak = std::max(peak, std::abs(std::int32_t{s[i]}));
    return peak;
}

TEST(OutputLimiter, SoundsTogetherNeverPassTheCeiling)
{
    const auto loud = tone(1.0, 440, 0.2);
    const struct {
        const char* what;
        int count;
    } cases[] = {{"two ghosts appearing", 2}, {"three", 3}, {"as many as the headroom holds", OutputLimiter::headroom}};
    for (const auto& c : cases) {
        OutputLimiter limiter(rate);
        const std::vector<std::vector<std::int32_t>> sounds(static_cast<std::size_t>(c.count), loud);
        const auto out = mixAndLimit(limiter, sounds);
        EXPECT_LE(peakOf(out), OutputLimiter::ceiling) << c.what;
        // Limited, not silenced: the pair is as loud as the output goes.
        EXPECT_GE(peakOf(out), OutputLimiter::ceiling * 9 / 10) << c.what;
    }
}

TEST(OutputLimiter, ASoundAloneKeepsItsLevelAndQuietOnesStayQuieter)
{
    const struct {
        const char* what;
        double amplitude;
    } cases[] = {{"footsteps", 0.25}, {"a louder effect", 0.6}, {"nearly full scale", 0.85}};
    for (const auto& c : cases) {
        OutputLimiter limiter(rate);
        const auto out = mixAndLimit(limiter, {tone(c.amplitude, 440, 0.1)});
        const double expected = c.amplitude * 32767.0;
        EXPECT_NEAR(peakOf(out), expected, OutputLimiter::headroom) << c.what;
        EXPECT_DOUBLE_EQ(limiter.gain(), 1.0) << c.what;
    }
}

TEST(OutputLimiter, TheGainComesBackAfterALoudPair)
{
    OutputLimiter limiter(rate);
    auto loud = tone(1.0, 440, 0.1);
    const auto pair = mixAndLimit(limiter, {loud, loud});
    EXPECT_LT(limiter.gain(), 0.6);
    // Half a second of silence, then footsteps at their own level.
    auto steps = tone(0.25, 300, 0.6);
    std::fill(steps.begin(), steps.begin() + rate / 2, 0);
    const auto after = mixAndLimit(limiter, {steps});
    EXPECT_NEAR(peakOf(after, rate / 2), 0.25 * 32767.0, 0.01 * 32767.0);
}

TEST(OutputLimiter, SilenceStaysSilentAndStereoSharesOneGain)
{
    EXPECT_EQ(OutputLimiter::withHeadroom(0), 0);
    EXPECT_EQ(OutputLimiter::withHeadroom(3), 0);
    EXPECT_EQ(OutputLimiter::withHeadroom(-3), 0);
    EXPECT_EQ(OutputLimiter::withHeadroom(32767), 4096);
    EXPECT_EQ(OutputLimiter::withHeadroom(-32768), -4096);

    // A loud left channel and a quiet right one: the right is lowered by
    // the same factor, so the sound stays where it was between them.
    OutputLimiter limiter(rate);
    std::vector<std::int16_t> frame{8000, 1000};
    limiter.process(frame, 2);
    EXPECT_EQ(frame[0], OutputLimiter::ceiling);
    EXPECT_NEAR(static_cast<double>(frame[1]) / frame[0], 1000.0 / 8000.0, 0.001);
}

// The limiter's rule, one rounding per sample: whatever shortcut the
// limiter takes must give these samples, bit for bit.
struct PlainLimiter {
    double release;
    double gain = 1.0;
    void process(std::vector<std::int16_t>& samples, std::size_t channels)
    {
        constexpr std::int32_t h = OutputLimiter::headroom;
        constexpr std::int32_t ceiling = OutputLimiter::ceiling;
        for (std::size_t at = 0; at + channels <= samples.size(); at += channels) {
            std::int32_t peak = 0;
            for (std::size_t c = 0; c < channels; ++c)
                peak = std::max(peak, std::abs(std::int32_t{samples[at + c]}) * h);
            const double allowed = peak > ceiling ? static_cast<double>(ceiling) / peak : 1.0;
            gain = std::min(allowed, gain + (1.0 - gain) * release);
            for (std::size_t c = 0; c < channels; ++c)
                samples[at + c] = static_cast<std::int16_t>(
                    std::clamp(std::round(samples[at + c] * gain * h), -double{ceiling}, double{ceiling}));
        }
    }
};

TEST(OutputLimiter, GivesEverySampleOfThePlainRuleWhileTheGainComesBack)
{
    const double release = 1.0 - std::exp(-1.0 / (0.08 * rate));
    std::mt19937 random(7);
    // Samples as the mixer hands them over (already quietened by the
    // headroom): loud pairs, then long recoveries in which samples just
    // under the ceiling meet gains just under 1.
    const struct {
        const char* what;
        std::size_t channels;
        int loudest; // of the mixed samples
        int quietFrames;
    } cases[] = {
        {"mono, up to the mixer's limit", 1, 32767, 30000},
        {"stereo, up to the mixer's limit", 2, 32767, 30000},
        {"mono, around the ceiling at full level", 1, OutputLimiter::ceiling / OutputLimiter::headroom + 40, 60000},
        {"stereo, silence between", 2, 6000, 200000},
    };
    for (const auto& c : cases) {
        OutputLimiter limiter(rate);
        PlainLimiter plain{release};
        std::uniform_int_distribution<int> loud(-c.loudest, c.loudest);
        const int nearCeiling = OutputLimiter::ceiling / OutputLimiter::headroom;
        std::uniform_int_distribution<int> edge(nearCeiling - 3, nearCeiling);
        for (int round = 0; round < 6; ++round) {
            std::vector<std::int16_t> block;
            for (int i = 0; i < 3000; ++i)
                block.push_back(static_cast<std::int16_t>(loud(random)));
            for (int i = 0; i < c.quietFrames; ++i)
                for (std::size_t ch = 0; ch < c.channels; ++ch)
                    block.push_back(static_cast<std::int16_t>(i % 97 == 0 ? 0 : (i % 2 ? 1 : -1) * edge(random)));
            block.resize(block.size() / c.channels * c.channels);
            std::vector<std::int16_t> expected = block;
            plain.process(expected, c.channels);
            for (std::size_t at = 0; at < block.size(); at += 1024)
                limiter.process(std::span(block).subspan(at, std::min<std::size_t>(1024, block.size() - at)),
                                static_cast<int>(c.channels));
            ASSERT_EQ(block, expected) << c.what << ", round " << round;
            ASSERT_EQ(limiter.gain(), plain.gain) << c.what;
        }
    }
}

} // namespace
} // namespace vk
