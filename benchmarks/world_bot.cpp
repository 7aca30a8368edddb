// SPDX-License-Identifier: GPL-3.0-or-later
// Ticks per second of the random bot's games with the embedded assets: the
// headless runner's own loop, with the picture drawn on every tick but the
// first (the goal is 20 000 ticks per second on one core) and with no
// picture at all, which times the rules alone.

#include "tools/sim/Simulation.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

using vk::sim::Drawing;

void botGame(benchmark::State& state, Drawing drawing)
{
    vk::sim::SimOptions options;
    options.seed = 7;
    options.randomBot = true;
    options.botSeed = 11;
    options.ticks = static_cast<std::uint64_t>(state.range(0));
    std::ostringstream errors;
    for (auto _ : state) {
        if (vk::sim::runSimulation(options, errors, drawing) != 0)
            state.SkipWithError("the run failed");
    }
    state.counters["ticks_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)), benchmark::Counter::kIsRate);
}

void BM_BotGameDrawn(benchmark::State& state) { botGame(state, Drawing::everyTickButFirst); }
void BM_BotGameUndrawn(benchmark::State& state) { botGame(state, Drawing::never); }

BENCHMARK(BM_BotGameDrawn)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BotGameUndrawn)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
