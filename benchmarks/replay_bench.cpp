// SPDX-License-Identifier: GPL-3.0-or-later
// How many recorded 30-minute games a portal can judge per second on one
// core: the random bot's keys replayed as recorded, every tick drawn (the
// dearest recording: a machine that was never late), beside the same keys
// recorded as never drawn (the rules alone, the floor). Each replay reads
// its text too, as the portal does with an upload.
//
// The bot's game is over long before 30 minutes, and a replay stops at
// the first game over; its recording holds the keys up to there and no
// further, as a recording of that game would (a script of 30 minutes of
// keys would charge the reading of 28 minutes nobody plays). The figure is
// ticks per second over the 45 000 ticks of a 30-minute game; the goal is
// 20 such games a second. The yardstick beside it reads the same text line
// by line and does nothing else: vs_lines is a replay over that.

#include "core/demo/RunReplay.h"

#include "tools/sim/RandomBot.h"

#include "benchmarks/Yardstick.h"
#include "resources/EmbeddedResources.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t thirtyMinutes = 30 * 60 * 25;
constexpr double goalGamesPerSecond = 20.0;

std::vector<vk::demo::KeyMask> botKeys()
{
    vk::sim::RandomBot bot(11);
    std::vector<vk::demo::KeyMask> keys(thirtyMinutes);
    for (vk::demo::KeyMask& k : keys)
        k = bot.nextKeys();
    return keys;
}

// The bot's first `ticks` keys as a recording writes them: a line where
// they change, and one on the last tick.
std::string botScript(bool drawn, std::uint64_t ticks)
{
    static const std::vector<vk::demo::KeyMask> keys = botKeys();
    std::string text = "# demo format: 2\n# seed: 7\n";
    if (!drawn)
        text += "# late: 0-" + std::to_string(ticks - 1) + "\n";
    vk::demo::KeyMask last = 0xff;
    for (std::uint64_t t = 0; t < ticks; ++t) {
        if (keys[t] != last || t + 1 == ticks)
            text += std::to_string(t) + ' ' + vk::demo::formatKeys(keys[t]) + '\n';
        last = keys[t];
    }
    return text;
}

vk::demo::ReplayOutcome replayText(const std::string& text, std::string& error)
{
    std::istringstream in(text);
    auto script = vk::demo::InputScript::parse(in, error);
    if (!script)
        return {};
    return vk::demo::replayRun(*script, vk::embeddedResourceSource());
}

// The recording of the bot's game: its keys up to its game over.
std::string botGame(bool drawn, std::string& error)
{
    const vk::demo::ReplayOutcome whole = replayText(botScript(drawn, thirtyMinutes), error);
    if (!error.empty())
        return {};
    if (whole.end != vk::demo::ReplayEnd::gameOver) {
        error = "the bot's game did not end";
        return {};
    }
    return botScript(drawn, whole.ticks);
}

void replay(benchmark::State& state, bool drawn)
{
    std::string error;
    const std::string text = botGame(drawn, error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const double yardstick = vk::bench::secondsToCountLines(text);
    std::uint64_t ticks = 0;
    const vk::bench::LoopTimer timer;
    for (auto _ : state) {
        const vk::demo::ReplayOutcome outcome = replayText(text, error);
        if (outcome.end != vk::demo::ReplayEnd::gameOver) {
            state.SkipWithError("the recording did not replay to its game over");
            return;
        }
        ticks += outcome.ticks;
        benchmark::DoNotOptimize(outcome.score);
    }
    timer.report(state, "lines", yardstick);
    state.counters["ticks_per_second"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    state.counters["games_of_30_min_per_second"] = benchmark::Counter(
        static_cast<double>(ticks) / static_cast<double>(thirtyMinutes), benchmark::Counter::kIsRate);
    state.counters["goal_games_per_second"] = goalGamesPerSecond;
    state.counters["ticks_per_replay"] =
        static_cast<double>(ticks) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}

// Reading 30 minutes of the bot's keys, and nothing else: what a judge
// pays for the text of the longest games it is asked about.
void BM_ReadThirtyMinutesOfKeys(benchmark::State& state)
{
    const std::string text = botScript(false, thirtyMinutes);
    for (auto _ : state) {
        std::istringstream in(text);
        std::string error;
        auto script = vk::demo::InputScript::parse(in, error);
        benchmark::DoNotOptimize(script->lastTick());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// What every replay costs before its first tick: the program-wide objects
// and the first world, with every image set and sound loaded.
void BM_ReplayStart(benchmark::State& state)
{
    const std::string text = "# demo format: 2\n# seed: 7\n0 -\n";
    for (auto _ : state) {
        std::istringstream in(text);
        std::string error;
        auto script = vk::demo::InputScript::parse(in, error);
        benchmark::DoNotOptimize(vk::demo::replayRun(*script, vk::embeddedResourceSource(), 1).ticks);
    }
}

void BM_ReplayEveryTickDrawn(benchmark::State& state) { replay(state, true); }
void BM_ReplayNeverDrawn(benchmark::State& state) { replay(state, false); }

BENCHMARK(BM_ReplayStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadThirtyMinutesOfKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayEveryTickDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayNeverDrawn)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
