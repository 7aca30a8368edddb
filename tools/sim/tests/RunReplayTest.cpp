// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/demo/RunReplay.h"

#include "core/engine/Game.h"
#include "core/graphics/Screen.h"

#include "tools/sim/RandomBot.h"

#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace vk::demo {
namespace {

std::string goldenText(const std::string& name)
{
    std::ifstream in(std::string(VK_GOLDEN_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ReplayOutcome replayText(const std::string& text, std::uint64_t budget = defaultReplayBudget)
{
    std::istringstream in(text);
    std::string error;
    auto script = InputScript::parse(in, error);
    EXPECT_TRUE(script) << error;
    if (!script)
        return {};
    return replayRun(*script, embeddedResourceSource(), budget);
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The golden game that knocks out two ghosts, then lets go of the keys:
// the ghosts take every try, and the game is over with 6 points.
class RunReplay : public testing::Test {
protected:
    void SetUp() override
    {
        text = goldenText("knock-out-ghosts.keys");
        honest = replayText(text);
        ASSERT_EQ(honest.end, ReplayEnd::gameOver);
        claim = {honest.score, honest.gamePlayTime};
    }
    std::string text;
    ReplayOutcome honest;
    ClaimedRun claim;
};

TEST_F(RunReplay, AnHonestRecordingIsVerifiedAndReplaysTheSameEachTime)
{
    EXPECT_EQ(honest.seed, 2u);
    EXPECT_EQ(honest.score, 6);
    EXPECT_GT(honest.gamePlayTime, 0u);
    EXPECT_EQ(honest.level, 1);
    EXPECT_TRUE(judgeRun(honest, claim).verified) << judgeRun(honest, claim).reason;
    const ReplayOutcome again = replayText(text);
    EXPECT_EQ(again.ticks, honest.ticks);
    EXPECT_EQ(again.gamePlayTime, honest.gamePlayTime);
}

TEST_F(RunReplay, ARaisedClaimIsNotVerified)
{
    EXPECT_FALSE(judgeRun(honest, {claim.score + 1, claim.gamePlayTime}).verified);
    EXPECT_FALSE(judgeRun(honest, {claim.score, claim.gamePlayTime - 1}).verified);
}

// A pause stands the game still on the wall clock without a trace among
// the keys: a longer game time than the replay's is the paused game's.
TEST_F(RunReplay, APausedGamesLongerGameTimeIsVerifiedAShorterOneNot)
{
    for (const std::uint32_t paused : {1u, Game::tickPeriod, 10u * 60'000u})
        EXPECT_TRUE(judgeRun(honest, {claim.score, claim.gamePlayTime + paused}).verified) << paused;
    EXPECT_FALSE(judgeRun(honest, {claim.score, claim.gamePlayTime - Game::tickPeriod}).verified);
    EXPECT_FALSE(judgeRun(honest, {claim.score + 1, claim.gamePlayTime + 5'000}).verified);
}

// A window reads the wall clock when play starts and stops; on a busy
// machine either tick may have run late, by no more than the stretch of
// late ticks it catches up with. A recording that names its late ticks
// proves its game time to that much below the replay's; one that does not,
// exactly (above it, see APausedGames...).
TEST_F(RunReplay, TheGameTimeOfALateRecordingIsProvenWithinItsLongestLateStretch)
{
    EXPECT_EQ(honest.gameTimeSlack, 0u);
    EXPECT_FALSE(judgeRun(honest, {claim.score, claim.gamePlayTime - 1}).verified);

    const ReplayOutcome late = replayText(
        replaced(text, "# seed: 2\n", "# demo format: 2\n# seed: 2\n# late: 0\n# late: 40-44\n# late: 200-201\n"));
    ASSERT_EQ(late.end, ReplayEnd::gameOver);
    const std::int64_t slack = (5 + 1) * Game::tickPeriod + 10;
    EXPECT_EQ(late.gameTimeSlack, slack);
    const std::int64_t played = late.gamePlayTime;
    const struct {
        std::int64_t claimed;
        bool verified;
    } cases[] = {
        {played, true},         {played + 2, true},         {played - 2, true},          {played + slack, true},
        {played - slack, true}, {played + slack + 1, true}, {played - slack - 1, false}, {played / 2, false}};
    for (const auto& c : cases) {
        const RunJudgement verdict = judgeRun(late, {late.score, static_cast<std::uint32_t>(c.claimed)});
        EXPECT_EQ(verdict.verified, c.verified) << c.claimed - played << " ms apart: " << verdict.reason;
    }
    // The score is never given any slack.
    EXPECT_FALSE(judgeRun(late, {late.score + 1, late.gamePlayTime}).verified);
}

TEST_F(RunReplay, AnotherSeedOrAChangedKeyPlaysAnotherGame)
{
    const ReplayOutcome otherSeed = replayText(replaced(text, "# seed: 2", "# seed: 9"));
    EXPECT_FALSE(judgeRun(otherSeed, claim).verified) << "another seed gave the same game";
    // The first push becomes a walk: no ghost is knocked out by it.
    const ReplayOutcome otherKey = replayText(replaced(text, "\n169 DF", "\n169 D"));
    EXPECT_FALSE(judgeRun(otherKey, claim).verified) << "a changed key gave the same game";
}

TEST_F(RunReplay, AGameThatNeverEndsStopsAtTheBudgetOrAfterItsKeys)
{
    // Never leaves the title screen.
    const std::string idle = "# seed: 1\n0 -\n";
    const ReplayOutcome budgeted = replayText(idle, 500);
    EXPECT_EQ(budgeted.end, ReplayEnd::budgetSpent);
    EXPECT_EQ(budgeted.ticks, 500u);
    EXPECT_FALSE(judgeRun(budgeted, {0, 0}).verified);
    const ReplayOutcome keysOut = replayText(idle);
    EXPECT_EQ(keysOut.end, ReplayEnd::scriptEnded);
    EXPECT_LT(keysOut.ticks, defaultReplayBudget);
    EXPECT_FALSE(judgeRun(keysOut, {0, 0}).verified);
}

// The random bot's keys for a game's first `ticks`, with the ticks that
// `late` picks recorded as undrawn.
template <class Late>
std::string botRecording(std::uint32_t botSeed, std::uint64_t ticks, Late late)
{
    sim::RandomBot bot(botSeed);
    std::string text = "# demo format: 2\n# seed: " + std::to_string(botSeed * 7 + 1) + "\n";
    for (std::uint64_t t = 0; t < ticks; ++t) {
        text += std::to_string(t) + ' ' + formatKeys(bot.nextKeys()) + '\n';
        if (late(t))
            text += "# late: " + std::to_string(t) + '\n';
    }
    return text;
}

// A judge draws no pixel, yet a drawn tick's animations, blinks and chosen
// frames reach the rules: it must end every recording exactly as a replay
// drawn on a screen does, whichever ticks were drawn.
TEST(RunReplayUnseen, EndsEveryRecordingAsAReplayDrawnOnAScreen)
{
    constexpr std::uint64_t ticks = 6000;
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"golden complete-level-1", goldenText("complete-level-1.keys")},
        {"golden knock-out-ghosts", goldenText("knock-out-ghosts.keys")},
        {"golden lose-every-try", goldenText("lose-every-try.keys")},
        {"bot 3, every tick drawn", botRecording(3, ticks, [](std::uint64_t) { return false; })},
        {"bot 5, never drawn", botRecording(5, ticks, [](std::uint64_t) { return true; })},
        {"bot 7, late in stretches", botRecording(7, ticks, [](std::uint64_t t) { return t % 11 < 4; })},
        {"bot 11, late now and then", botRecording(11, ticks, [](std::uint64_t t) { return t % 97 == 0; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream unseenText(c.text);
        std::istringstream seenText(c.text);
        std::string error;
        auto unseenScript = InputScript::parse(unseenText, error);
        auto seenScript = InputScript::parse(seenText, error);
        ASSERT_TRUE(unseenScript && seenScript) << error;
        const ReplayOutcome unseen = replayRun(*unseenScript, embeddedResourceSource());
        Screen screen;
        const ReplayOutcome seen = replayRun(*seenScript, embeddedResourceSource(), defaultReplayBudget, screen);
        EXPECT_EQ(unseen.end, seen.end);
        EXPECT_EQ(unseen.ticks, seen.ticks);
        EXPECT_EQ(unseen.score, seen.score);
        EXPECT_EQ(unseen.gamePlayTime, seen.gamePlayTime);
        EXPECT_EQ(unseen.level, seen.level);
    }
}

TEST(RunReplayInput, AScriptClaimingAnEndlessGameIsRefusedBeforeAnyReplay)
{
    std::istringstream in("0 -\n9223372036854775807 R\n");
    std::string error;
    EXPECT_FALSE(InputScript::parse(in, error));
}

} // namespace
} // namespace vk::demo
