// SPDX-License-Identifier: GPL-3.0-or-later
// How many recorded 30-minute games a portal can judge per second on one
// core: the random bot's keys replayed as recorded, every tick drawn (the
// dearest recording: a machine that was never late), beside the same keys
// recorded as never drawn (the rules alone, the floor). A replay stops at
// the first game over, so the figure is ticks per second over the 45 000
// ticks of a 30-minute game; the goal is 20 such games a second.

#include "core/demo/RunReplay.h"

#include "tools/sim/RandomBot.h"

#include "resources/EmbeddedResources.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

constexpr std::uint64_t thirtyMinutes = 30 * 60 * 25;

// The bot's keys as a recording writes them: a line where they change.
std::string botScript(bool drawn)
{
    vk::sim::RandomBot bot(11);
    std::string text = "# demo format: 2\n# seed: 7\n";
    if (!drawn)
        text += "# late: 0-" + std::to_string(thirtyMinutes - 1) + "\n";
    vk::demo::KeyMask last = 0xff;
    for (std::uint64_t t = 0; t < thirtyMinutes; ++t) {
        const vk::demo::KeyMask keys = bot.nextKeys();
        if (keys != last || t + 1 == thirtyMinutes)
            text += std::to_string(t) + ' ' + vk::demo::formatKeys(keys) + '\n';
        last = keys;
    }
    return text;
}

void replay(benchmark::State& state, bool drawn)
{
    const std::string text = botScript(drawn);
    std::uint64_t ticks = 0;
    for (auto _ : state) {
        std::istringstream in(text);
        std::string error;
        auto script = vk::demo::InputScript::parse(in, error);
        if (!script) {
            state.SkipWithError(error.c_str());
            return;
        }
        const vk::demo::ReplayOutcome outcome = vk::demo::replayRun(*script, vk::embeddedResourceSource());
        ticks += outcome.ticks;
        benchmark::DoNotOptimize(outcome.score);
    }
    state.counters["ticks_per_second"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    state.counters["games_of_30_min_per_second"] = benchmark::Counter(
        static_cast<double>(ticks) / static_cast<double>(thirtyMinutes), benchmark::Counter::kIsRate);
    state.counters["ticks_per_replay"] =
        static_cast<double>(ticks) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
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
BENCHMARK(BM_ReplayEveryTickDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayNeverDrawn)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
