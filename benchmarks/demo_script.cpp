// SPDX-License-Identifier: GPL-3.0-or-later
// A key script read and played as a replay plays it, with 12 500 to
// 100 000 hold lines (the most a script may hold) and as many late lines. The goal: time grows in step
// with the script (the holds were once searched whole on every tick). The
// yardstick beside it reads the same text line by line and does nothing
// else: vs_lines should stay about the same from the smallest script to
// the largest.

#include "core/demo/InputScript.h"

#include "benchmarks/Yardstick.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

// A hold after every fourth tick and a late tick every fourth, keys
// changing every other tick.
std::string scriptWith(std::int64_t holds)
{
    std::string text = "# demo format: 2\n# seed: 1\n";
    for (std::int64_t i = 0; i < holds; ++i) {
        const std::int64_t tick = i * 4;
        text += std::to_string(tick) + " R\n# hold: " + std::to_string(tick) + " 3\n";
        text += std::to_string(tick + 2) + " -\n# late: " + std::to_string(tick + 1) + "\n";
    }
    return text;
}

void readAndPlay(benchmark::State& state)
{
    const std::string text = scriptWith(state.range(0));
    const double yardstick = vk::bench::secondsToCountLines(text);
    const vk::bench::LoopTimer timer;
    for (auto _ : state) {
        std::istringstream in(text);
        std::string error;
        std::optional<vk::demo::InputScript> script = vk::demo::InputScript::parse(in, error);
        if (!script) {
            state.SkipWithError(error.c_str());
            break;
        }
        std::uint64_t sum = 0;
        for (std::uint64_t t = 0; t <= script->lastTick(); ++t)
            sum += script->keysAt(t) + script->holdAfter(t) + (script->drawnAt(t) ? 1 : 0);
        benchmark::DoNotOptimize(sum);
    }
    timer.report(state, "lines", yardstick);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(readAndPlay)->Arg(12'500)->Arg(25'000)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
