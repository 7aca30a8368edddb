// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sound/Wave.h"

#include "core/sound/tests/WaveBytes.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

using testing::WaveBytes;

TEST(ParseWave, FindsFormatAndSamplesInPlace)
{
    const auto bytes = WaveBytes().format(16000).samples(5, 200).bytes();
    const auto wave = parseWave(bytes);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->format.formatTag, 1);
    EXPECT_EQ(wave->format.channels, 1);
    EXPECT_EQ(wave->format.samplesPerSecond, 16000u);
    EXPECT_EQ(wave->format.bitsPerSample, 8);
    ASSERT_EQ(wave->samples.size(), 5u);
    // The samples are a view into the file, not a copy.
    EXPECT_EQ(wave->samples.data(), bytes.data() + 12 + 8 + 16 + 8);
    EXPECT_EQ(wave->samples[0], 200);
}

TEST(ParseWave, SkipsOtherChunksWhereverTheyStand)
{
    const std::vector<std::uint8_t> info{'I', 'N', 'F', 'O', 'x'}; // odd length: padded
    const auto after = WaveBytes().format().samples(4).chunk("LIST", info).bytes();
    const auto before = WaveBytes().chunk("LIST", info).format().samples(4).bytes();
    EXPECT_TRUE(parseWave(after));
    const auto wave = parseWave(before);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->samples.size(), 4u);
}

TEST(ParseWave, TakesTheFirstFormatAndDataChunks)
{
    const auto bytes = WaveBytes().samples(3, 1).samples(7, 2).format(11025).format(16000).bytes();
    const auto wave = parseWave(bytes);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->samples.size(), 3u);
    EXPECT_EQ(wave->format.samplesPerSecond, 11025u);
}

TEST(ParseWave, FormatChunkOfFourteenBytesIsEnough)
{
    EXPECT_TRUE(parseWave(WaveBytes().format(11025, 14).samples(2).bytes()));
    EXPECT_FALSE(parseWave(WaveBytes().format(11025, 12).samples(2).bytes()));
}

TEST(ParseWave, RefusesWhatIsNotAWave)
{
    auto notRiff = WaveBytes().format().samples(2).bytes();
    notRiff[0] = 'X';
    auto notWave = WaveBytes().format().samples(2).bytes();
    notWave[8] = 'X';
    const std::vector<std::vector<std::uint8_t>> cases{
        {},
        {'R', 'I', 'F', 'F'},
        notRiff,
        notWave,
        WaveBytes().format().bytes(),   // no data
        WaveBytes().samples(4).bytes(), // no format
    };
    for (const auto& bytes : cases)
        EXPECT_FALSE(parseWave(bytes)) << "case of " << bytes.size() << " bytes";
}

TEST(ParseWave, NeverReadsBeyondTheBytesItHolds)
{
    // A data chunk that claims more than the file holds.
    auto bytes = WaveBytes().format().samples(8).bytes();
    bytes.resize(bytes.size() - 3);
    EXPECT_FALSE(parseWave(bytes));
    // A RIFF size that claims more than the file: the chunks present still count.
    EXPECT_TRUE(parseWave(WaveBytes().format().samples(8).bytes(1000)));
    // A RIFF size that ends the chunks before the data chunk.
    EXPECT_FALSE(parseWave(WaveBytes().format().samples(8).bytes(-16)));
}

} // namespace
} // namespace vk
