// SPDX-License-Identifier: GPL-3.0-or-later
// One drawn tick of play (the rules' pass and the whole picture) with the
// game's own pictures, at levels 1, 30 and 40 (one more ghost and box per
// level, up to 40 boxes), the player standing or walking a fixed key
// script, beside a memcpy of the 320 x 400 screen between 64-byte-aligned
// buffers timed by turns with each tick, so that both meet the same load.
// The goal: vs_memcpy at most 2 walking at level 30, 2.5 at level 40.
// Every run times the same ticks (a fixed count), so that what it
// measures does not depend on how fast the machine was when the count
// was chosen: the ghosts spread out as the game goes on, and at level 30
// the share of the screen drawn again grows from 7 % in the first ten
// seconds to 10 % after a minute. The picture is
// drawn again only where it changed; `redrawn` is the share of it that
// was, over the same ticks in a game of its own.

#include "core/redraw/RecordedScreen.h"

#include "benchmarks/PlayAtLevel.h"
#include "benchmarks/Yardstick.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace vk;
using bench::PlayAtLevel;
using bench::standing;
using bench::walking;

// Two minutes of play.
constexpr int timedTicks = 3000;

void BM_DrawnPlayTick(benchmark::State& state)
{
    const auto level = static_cast<std::int32_t>(state.range(0));
    const auto gait = static_cast<bench::Gait>(state.range(1));
    RecordedScreen screen;
    PlayAtLevel play(screen, level, gait);
    if (!play.inPlay()) {
        state.SkipWithError("the game did not reach play");
        return;
    }
    bench::AlignedCopy copy(std::size_t{Screen::screenWidth} * Screen::screenHeight);
    bench::alternate(
        state, "memcpy",
        [&play, &screen] {
            play.tick();
            benchmark::DoNotOptimize(screen.pixels);
            benchmark::ClobberMemory();
        },
        copy);
    // The share of the screen drawn again, on average over the timed ticks
    // in a game of its own (outside the timing): the rest stayed as it was.
    RecordedScreen sampledScreen;
    PlayAtLevel sampled(sampledScreen, level, gait);
    constexpr int sampledTicks = timedTicks;
    double redrawnPixels = 0.0;
    for (int k = 0; k < sampledTicks; ++k) {
        sampled.tick();
        for (const PixelRect& r : sampledScreen.lastRedrawn().rects())
            redrawnPixels += static_cast<double>(r.area());
    }
    state.counters["objects"] = static_cast<double>(sampled.world().objects.count());
    state.counters["redrawn"] = redrawnPixels / (sampledTicks * Screen::screenWidth * Screen::screenHeight);
}
BENCHMARK(BM_DrawnPlayTick)
    ->ArgNames({"level", "walking"})
    ->ArgsProduct({{1, 30, 40}, {standing, walking}})
    ->Iterations(timedTicks)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_MemcpyScreen(benchmark::State& state)
{
    bench::AlignedCopy copy(std::size_t{Screen::screenWidth} * Screen::screenHeight);
    for (auto _ : state)
        copy();
}
BENCHMARK(BM_MemcpyScreen)->Unit(benchmark::kMicrosecond);

} // namespace
