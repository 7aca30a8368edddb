// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/synth/WaveWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace vk::synth {
namespace {

// Checks the bytes of written WAVE files against images built by hand, so chunk order, sizes,
// padding and terminators must match exactly. The helpers turn text tags and byte lists into
// vectors and join them in file order.
std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<std::uint8_t> cat(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The multi-byte fields are little-endian: 0x80, 0x3E is 0x3E80 = 16000. It appears twice because
// one mono 8-bit sample is one byte, making the byte rate equal the sample rate.
const std::vector<std::uint8_t> header16000 = {'f',  'm',  't', ' ', 16,   0,    0, 0, 1, 0, 1, 0,
                                               0x80, 0x3E, 0,   0,   0x80, 0x3E, 0, 0, 1, 0, 8, 0};

TEST(WaveWriterTest, PlainWaveWithAnOddSampleCount)
{
    const auto w = writeWave(16000, {128, 200, 128});
    // The data size is 3 without the pad byte, but the RIFF size includes it: 4 + 24 + 8 + 3 + 1 =
    // 40.
    const auto expected = cat(
        {bytes("RIFF"), {40, 0, 0, 0}, bytes("WAVE"), header16000, bytes("data"), {3, 0, 0, 0}, {128, 200, 128, 0}});
    EXPECT_EQ(w, expected);
}

TEST(WaveWriterTest, InfoListFollowsTheData)
{
    WaveInfo info;
    info.entries = {{"INAM", "Box"}, {"ICMT", "ab"}};
    const auto w = writeWave(11025, {128, 128}, &info);
    // An entry's size counts its terminating zero but not the pad: "ab" has size 3 and takes 4
    // bytes, while "Box" fills 4 unpadded. The list holds 4 + 12 + 12 = 28.
    const std::vector<std::uint8_t> list = cat({bytes("LIST"),
                                                {28, 0, 0, 0},
                                                bytes("INFO"),
                                                bytes("INAM"),
                                                {4, 0, 0, 0},
                                                bytes("Box"),
                                                {0},
                                                bytes("ICMT"),
                                                {3, 0, 0, 0},
                                                bytes("ab"),
                                                {0, 0}});
    const std::vector<std::uint8_t> fmt11025 = {'f',  'm',  't', ' ', 16,   0,    0, 0, 1, 0, 1, 0,
                                                0x11, 0x2B, 0,   0,   0x11, 0x2B, 0, 0, 1, 0, 8, 0};
    const auto expected =
        cat({bytes("RIFF"), {74, 0, 0, 0}, bytes("WAVE"), fmt11025, bytes("data"), {2, 0, 0, 0}, {128, 128}, list});
    EXPECT_EQ(w, expected);
}

} // namespace
} // namespace vk::synth
