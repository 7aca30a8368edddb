// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/CommandLine.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

// Passes argument lists to parseCommandLine and checks the options or the error text that come
// back. An accepted line has an empty error; a refused one is matched by a fragment of its
// message, so the wording around that fragment may change. The usage text is searched for each
// option's spelling, and a last group covers the demo files and whether a scale was chosen.
TEST(CommandLine, UnderstandsEveryOption)
{
    const auto r = parseCommandLine({"--fullscreen", "--scale", "3", "--nosound"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.fullScreen);
    EXPECT_EQ(r.options.scale, 3);
    EXPECT_TRUE(r.options.noSound);
    EXPECT_FALSE(r.options.help);

    EXPECT_TRUE(parseCommandLine({"--help"}).options.help);
    EXPECT_TRUE(parseCommandLine({"--version"}).options.version);
    EXPECT_EQ(parseCommandLine({"--scale=2"}).options.scale, 2);
    EXPECT_EQ(parseCommandLine({}).options.scale, 1);
}

TEST(CommandLine, HandsQtItsOwnOptions)
{
    const auto r = parseCommandLine({"-platform", "offscreen", "--nosound", "-reverse"});
    ASSERT_EQ(r.error, "");
    // The value "offscreen" has to travel with -platform, or Qt would get an option without its
    // value. --nosound is taken out from between them and the order of the rest is kept.
    EXPECT_EQ(r.options.qtArguments, (std::vector<std::string>{"-platform", "offscreen", "-reverse"}));
}

TEST(CommandLine, RefusesWhatItDoesNotKnow)
{
    const struct {
        std::vector<std::string> arguments;
        // Where the fragment quotes an argument, the case also proves that the message names the
        // one at fault.
        const char* inMessage;
    } cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"-x"}, "unknown option"},
        {{"level3"}, "unexpected argument \"level3\""},
        {{"--scale"}, "--scale needs"},
        {{"--scale", "0"}, "not \"0\""},
        {{"--scale", "9"}, "not \"9\""},
        {{"--scale", "2.5"}, "not \"2.5\""},
        {{"--scale", "-2"}, "not \"-2\""},
        {{"--scale="}, "--scale needs"},
        {{"--scale=3x"}, "not \"3x\""},
        {{"-platform"}, "needs a value"},
        {{"--seed"}, "--seed needs"},
        {{"--seed", "-1"}, "not \"-1\""},
        {{"--seed", "4294967296"}, "not \"4294967296\""},
        {{"--seed="}, "not \"\""},
        {{"--seed=12a"}, "not \"12a\""},
    };
    for (const auto& c : cases) {
        const auto r = parseCommandLine(c.arguments);
        EXPECT_NE(r.error.find(c.inMessage), std::string::npos)
            << "for " << c.arguments[0] << ": \"" << r.error << "\"";
    }
}

TEST(CommandLine, SeedIsAClockReading)
{
    EXPECT_EQ(parseCommandLine({}).options.seed, std::nullopt);
    // A seed of 0 is a seed given, distinct from the nullopt of a command line without one.
    EXPECT_EQ(parseCommandLine({"--seed", "0"}).options.seed, 0u);
    // 4294967295 is the largest value 32 bits hold; one more is among the refused cases above.
    EXPECT_EQ(parseCommandLine({"--seed=4294967295"}).options.seed, 4294967295u);
    EXPECT_EQ(parseCommandLine({"--seed", "123456"}).options.seed, 123456u);
}

TEST(CommandLine, UsageNamesEveryOption)
{
    const std::string usage = usageText("vindelkast");
    for (const char* option : {"--fullscreen", "--scale N", "--nosound", "--seed N", "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(CommandLine, UsageNamesTheLaterRecordingsAsTheyAreWritten)
{
    const std::string usage = usageText("vindelkast");
    // --record demo.txt writes demo-2.txt after it, not demo.txt-2.
    EXPECT_NE(usage.find("demo-2.txt"), std::string::npos);
    EXPECT_EQ(usage.find("FILE-2"), std::string::npos);
}

} // namespace
} // namespace vk

namespace vk {
namespace {

TEST(CommandLine, DemosTakeAFile)
{
    const auto r = parseCommandLine({"--record", "games.keys", "--playdemo", "old.keys"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.options.recordPath, "games.keys");
    EXPECT_EQ(r.options.playDemoPath, "old.keys");
    // A missing file name and an empty one are both errors.
    EXPECT_FALSE(parseCommandLine({"--record"}).error.empty());
    EXPECT_FALSE(parseCommandLine({"--playdemo", ""}).error.empty());
    EXPECT_FALSE(parseCommandLine({"--scale", "2"}).options.recordPath.size());
    // scaleChosen tells a scale the user asked for from the default of 1, which the value alone
    // could not do for "--scale 1".
    EXPECT_TRUE(parseCommandLine({"--scale", "2"}).options.scaleChosen);
    EXPECT_FALSE(parseCommandLine({}).options.scaleChosen);
}

} // namespace
} // namespace vk
