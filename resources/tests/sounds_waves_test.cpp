// SPDX-License-Identifier: GPL-3.0-or-later
// The wave files as the executable carries them: the format the sound device
// expects, the "LIST" chunks that four of them carry after their data, and
// the qualities that make them pleasant in play (no clipping, no clicks,
// quiet footsteps, nothing longer than its moment in the game).

#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace vk {
namespace {

std::uint32_t u32(ResourceBytes b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
        std::uint32_t(b[at + 3]) << 24;
}

std::uint16_t u16(ResourceBytes b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }

std::string id4(ResourceBytes b, std::size_t at)
{
    return std::string(reinterpret_cast<const char*>(b.data() + at), 4);
}

struct Chunk {
    std::string id;
    ResourceBytes data;
};

// The chunks in file order; fails the test when one runs past the end.
std::vector<Chunk> chunksOf(ResourceBytes file)
{
    std::vector<Chunk> chunks;
    std::size_t at = 12;
    while (at < file.size()) {
        EXPECT_LE(at + 8, file.size()) << "a chunk header is cut off";
        if (at + 8 > file.size())
            break;
        const std::uint32_t length = u32(file, at + 4);
        EXPECT_LE(at + 8 + length, file.size()) << id4(file, at) << " runs past the end";
        if (at + 8 + length > file.size())
            break;
        chunks.push_back({id4(file, at), file.subspan(at + 8, length)});
        at += 8 + ((length + 1) & ~1u);
    }
    EXPECT_EQ(at, file.size()) << "the padding of the last chunk does not end the file";
    return chunks;
}

struct Role {
    int id;
    const char* what;
    bool list;
    double longest; // seconds
};

// Footsteps come every 5 or 7 ticks (200 or 280 ms) and may overlap only
// once, the catch holds the game for 30 ticks, and 359 is never played.
const Role roles[] = {
    {350, "box opened", false, 0.5},       {351, "half the number", false, 1.0}, {352, "cherry taken", false, 0.5},
    {353, "ghost appears", false, 1.0},    {354, "box hit", true, 0.3},          {355, "new game", false, 2.0},
    {356, "ghost knocked out", true, 0.8}, {357, "quick footstep", true, 0.15},  {358, "strong footstep", true, 0.15},
    {359, "never played", false, 0.2},     {360, "digit found", false, 0.5},     {361, "caught", false, 1.2},
    {362, "between levels", false, 2.0},
};

// Names the cases by their wave in test listings.
void PrintTo(const Role& role, std::ostream* out) { *out << role.id << " (" << role.what << ")"; }

class WaveResourceTest : public ::testing::TestWithParam<Role> {};

TEST_P(WaveResourceTest, FormatAndChunks)
{
    const Role role = GetParam();
    const auto bytes = embeddedResourceSource().find(ResourceKind::Wave, role.id);
    ASSERT_TRUE(bytes) << role.id << " is not embedded";
    const ResourceBytes file = *bytes;
    ASSERT_GE(file.size(), 44u);
    EXPECT_EQ(id4(file, 0), "RIFF");
    EXPECT_EQ(id4(file, 8), "WAVE");
    EXPECT_EQ(u32(file, 4) + 8, file.size());

    const std::vector<Chunk> chunks = chunksOf(file);
    std::vector<std::string> order;
    for (const Chunk& c : chunks)
        order.push_back(c.id);
    const std::vector<std::string> expected =
        role.list ? std::vector<std::string>{"fmt ", "data", "LIST"} : std::vector<std::string>{"fmt ", "data"};
    ASSERT_EQ(order, expected);

    const ResourceBytes fmt = chunks[0].data;
    ASSERT_EQ(fmt.size(), 16u);
    EXPECT_EQ(u16(fmt, 0), 1) << "PCM";
    EXPECT_EQ(u16(fmt, 2), 1) << "one channel";
    const std::uint32_t rate = u32(fmt, 4);
    EXPECT_TRUE(rate == 11025 || rate == 16000) << rate;
    EXPECT_EQ(u32(fmt, 8), rate) << "bytes per second";
    EXPECT_EQ(u16(fmt, 12), 1) << "block align";
    EXPECT_EQ(u16(fmt, 14), 8) << "bits per sample";

    if (role.list) {
        const ResourceBytes list = chunks[2].data;
        ASSERT_GE(list.size(), 12u);
        EXPECT_EQ(id4(list, 0), "INFO");
        EXPECT_EQ(id4(list, 4), "INAM");
        const std::uint32_t length = u32(list, 8);
        ASSERT_GE(length, 2u);
        ASSERT_LE(12 + length, list.size());
        EXPECT_EQ(list[12 + length - 1], 0) << "the name ends with its terminator";
    }
}

TEST_P(WaveResourceTest, CleanAndShort)
{
    const Role role = GetParam();
    const auto bytes = embeddedResourceSource().find(ResourceKind::Wave, role.id);
    ASSERT_TRUE(bytes);
    const std::vector<Chunk> chunks = chunksOf(*bytes);
    ASSERT_GE(chunks.size(), 2u);
    const ResourceBytes s = chunks[1].data;
    const std::uint32_t rate = u32(chunks[0].data, 4);
    ASSERT_GE(s.size(), 6u);
    EXPECT_LE(double(s.size()) / rate, role.longest) << role.what;

    // Starting and ending on the silent level is what keeps a sound from clicking.
    EXPECT_EQ(s.front(), 128);
    EXPECT_EQ(s.back(), 128);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_LE(std::abs(s[i] - 128), 8) << "sample " << i;
        EXPECT_LE(std::abs(s[s.size() - 1 - i] - 128), 8) << "sample " << i << " from the end";
    }
    // A sample at either limit would mean the sound was clipped.
    EXPECT_EQ(std::count(s.begin(), s.end(), 0), 0);
    EXPECT_EQ(std::count(s.begin(), s.end(), 255), 0);
    int peak = 0;
    for (const auto v : s)
        peak = std::max(peak, std::abs(v - 128));
    if (role.id == 357 || role.id == 358) {
        EXPECT_LE(peak, 45) << "footsteps sound at every few ticks and must stay quiet";
    } else if (role.id != 359) {
        EXPECT_GE(peak, 55) << role.what << " is too quiet to be heard over the footsteps";
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, WaveResourceTest, ::testing::ValuesIn(roles),
                         [](const auto& param) { return std::to_string(param.param.id); });

TEST(WaveResources, EveryRoleHasASoundOfItsOwn)
{
    std::map<std::vector<std::uint8_t>, int> seen;
    for (const Role& role : roles) {
        const auto bytes = embeddedResourceSource().find(ResourceKind::Wave, role.id);
        ASSERT_TRUE(bytes) << role.id;
        const std::vector<Chunk> chunks = chunksOf(*bytes);
        ASSERT_GE(chunks.size(), 2u);
        const std::vector<std::uint8_t> samples(chunks[1].data.begin(), chunks[1].data.end());
        const auto [it, fresh] = seen.emplace(samples, role.id);
        EXPECT_TRUE(fresh) << role.id << " sounds the same as " << it->second;
    }
}

TEST(WaveResources, HeavyFootstepIsLowerAndLongerThanTheLightOne)
{
    const auto light = embeddedResourceSource().find(ResourceKind::Wave, 357);
    const auto heavy = embeddedResourceSource().find(ResourceKind::Wave, 358);
    ASSERT_TRUE(light && heavy);
    const auto crossingsPerSecond = [](ResourceBytes file) {
        const std::vector<Chunk> chunks = chunksOf(file);
        const ResourceBytes s = chunks.at(1).data;
        int n = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            n += s[i - 1] < 128 && s[i] >= 128;
        return double(n) * u32(chunks.at(0).data, 4) / double(s.size());
    };
    EXPECT_LT(crossingsPerSecond(*heavy) * 2, crossingsPerSecond(*light));
    EXPECT_GT(chunksOf(*heavy).at(1).data.size(), chunksOf(*light).at(1).data.size());
}

// How loud a sound is to the ear: the root mean square of its loudest
// 50 ms, as a part of full scale. The peak says little about a thin square
// wave, whose few tall samples hide how little it fills.
double loudness(int id)
{
    const auto bytes = embeddedResourceSource().find(ResourceKind::Wave, id);
    EXPECT_TRUE(bytes) << id;
    if (!bytes)
        return 0;
    const std::vector<Chunk> chunks = chunksOf(*bytes);
    const ResourceBytes s = chunks.at(1).data;
    const std::size_t window = u32(chunks.at(0).data, 4) / 20;
    double loudest = 0;
    for (std::size_t start = 0; start + window <= s.size() || start == 0; start += window / 4) {
        const std::size_t end = std::min(s.size(), start + window);
        double sum = 0;
        for (std::size_t i = start; i < end; ++i)
            sum += (s[i] - 128.0) * (s[i] - 128.0);
        loudest = std::max(loudest, std::sqrt(sum / double(end - start)) / 127.0);
        if (end == s.size())
            break;
    }
    return loudest;
}

double decibels(double ratio) { return 20 * std::log10(ratio); }

TEST(WaveResources, TheDigitIsAtLeastAsLoudAsTheCherry)
{
    // Finding a digit is the goal; the cherry is only a bonus.
    EXPECT_GE(decibels(loudness(360)), decibels(loudness(352)));
}

TEST(WaveResources, FootstepsStayWellBelowEveryEventSound)
{
    const double loudestStep = std::max(loudness(357), loudness(358));
    for (const Role& role : roles) {
        if (role.id == 357 || role.id == 358 || role.id == 359)
            continue;
        EXPECT_GE(decibels(loudness(role.id)) - decibels(loudestStep), 6.0) << role.what;
    }
}

} // namespace
} // namespace vk
