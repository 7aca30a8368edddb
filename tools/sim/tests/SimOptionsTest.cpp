// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/sim/SimOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace vk::sim {
namespace {

// Checks how command-line arguments become simulation options, and that a refused argument list
// gives no options but an error text. The tests go through a small helper that puts a program name
// in front, because the parser is handed an argument list laid out as main receives it. The
// accepted and refused values meet at the edges of the ranges, so a moved limit shows up here.
std::optional<SimOptions> parse(std::vector<const char*> args, std::string& error)
{
    args.insert(args.begin(), "vindelkast-sim");
    return parseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(SimOptions, ReadsEveryOption)
{
    std::string error;
    auto o = parse({"--seed", "7", "--ticks", "100000", "--trace", "t.jsonl", "--dump", "d.json", "--frame", "f.png",
                    "--bot", "random", "--bot-seed", "9"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->ticks, 100000u);
    EXPECT_EQ(o->tracePath, "t.jsonl");
    EXPECT_EQ(o->dumpPath, "d.json");
    EXPECT_EQ(o->framePath, "f.png");
    EXPECT_TRUE(o->randomBot);
    EXPECT_EQ(o->botSeed, 9u);
    EXPECT_FALSE(o->ticks.has_value() && o->help);
}

TEST(SimOptions, RefusesBadArguments)
{
    // 4294967296 is 2^32, one more than a 32-bit seed can hold, and 50000001 is one above the tick
    // limit. A bot seed needs a bot, and a bot cannot share a run with an input file.
    const std::vector<std::vector<const char*>> cases = {
        {"--seed"},
        {"--seed", "x"},
        {"--seed", "4294967296"},
        {"--ticks", "-3"},
        // No tick would run, and nothing be traced or dumped.
        {"--ticks", "0"},
        {"--ticks", "50000001"},
        {"--ticks", "18446744073709551615"},
        {"--bot", "smart"},
        {"--bot-seed", "3"},
        {"--bot", "random", "--input", "f"},
        {"--colour", "red"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(parse(args, error)) << args.front();
        EXPECT_FALSE(error.empty());
    }
}

TEST(SimOptions, TicksRunFromOneToTheLimit)
{
    for (const char* n : {"1", "50000000"}) {
        std::string error;
        const auto o = parse({"--ticks", n}, error);
        ASSERT_TRUE(o) << n << ": " << error;
        EXPECT_EQ(o->ticks, std::stoull(n));
    }
    std::string error;
    EXPECT_FALSE(parse({"--ticks", "0"}, error));
    // The whole message is compared, so a change to its wording or to the limit must be made here
    // too.
    EXPECT_EQ(error, "--ticks: 0 is outside 1 to 50000000");
}

} // namespace
} // namespace vk::sim
