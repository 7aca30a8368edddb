// SPDX-License-Identifier: GPL-3.0-or-later
// One drawn tick of play (the rules' pass and the whole picture) with the
// game's own pictures, at levels 1, 30 and 40 (one more ghost and box per
// level, up to 40 boxes), the player standing or walking a fixed key
// script, beside a memcpy of the 320 x 400 screen between 64-byte-aligned
// buffers timed by turns with each tick, so that both meet the same load.
// The goal: vs_memcpy at most 2 walking at level 30, 2.5 at level 40.
// Every run times the same ticks (a fixed count), so that what it
// measures does not depend on how fast the machine was when the count
// was chosen: a walking player is caught after a while, and the ghosts
// then blink, which costs more than the chase before. The picture is
// drawn again only where it changed; `redrawn` is the share of it that
// was, over the same ticks in a game of its own.

#include "core/demo/HeldKeys.h"
#include "core/engine/Game.h"
#include "core/engine/NumberDisplay.h"
#include "core/redraw/RecordedScreen.h"
#include "core/seams/Clock.h"
#include "core/world/ProgramObjects.h"
#include "core/world/World.h"

#include "benchmarks/Yardstick.h"
#include "resources/EmbeddedResources.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace vk;

enum Gait { standing, walking };

// The walk: round a square, a few cells a side; boxes and walls in the way
// stop the player for a while, as they stop a player at the keys.
constexpr int walkSide = 16;
demo::KeyMask walkKeys(std::int64_t tick)
{
    static constexpr Key sides[] = {Key::Right, Key::Down, Key::Left, Key::Up};
    return demo::keyBit(sides[(tick / walkSide) % 4]);
}

// A game in play at the given level, the player standing still or walking.
// The virtual clock is always early, so every tick is drawn.
class PlayAtLevel {
public:
    PlayAtLevel(std::int32_t levelNumber, Gait how) : gait(how)
    {
        objects.keyboard().setKeySource(&keys);
        game = std::make_unique<Game>(clock,
                                      [this](Game& g) { return std::make_unique<World>(g, screen, clock, objects); });
        game->tick();                                // the title screen
        world().levelDisplay().set(levelNumber + 1); // counters hold the shown value plus one
        keys.set(demo::keyBit(Key::Space));
        game->tick();
        keys.set(0);
        for (int k = 0; k < 3; ++k)
            game->tick();
    }
    ~PlayAtLevel() { objects.keyboard().setKeySource(nullptr); }
    PlayAtLevel(const PlayAtLevel&) = delete;
    PlayAtLevel& operator=(const PlayAtLevel&) = delete;

    World& world() { return dynamic_cast<World&>(game->currentWorld()); }

    void tick()
    {
        if (gait == walking)
            keys.set(walkKeys(ticks++));
        game->tick();
        // Caught or not, the game goes on: the tries never run out.
        if (world().shownLives() < 2)
            world().livesDisplay().set(4);
    }

    RecordedScreen screen;

private:
    Gait gait;
    std::int64_t ticks = 0;
    demo::HeldKeys keys;
    ProgramObjects objects{embeddedResourceSource()};
    VirtualClock clock{1000};
    std::unique_ptr<Game> game;
};

// Two minutes of play.
constexpr int timedTicks = 3000;

void BM_DrawnPlayTick(benchmark::State& state)
{
    const auto level = static_cast<std::int32_t>(state.range(0));
    const auto gait = static_cast<Gait>(state.range(1));
    PlayAtLevel play(level, gait);
    if (play.world().phase != World::phasePlay) {
        state.SkipWithError("the game did not reach play");
        return;
    }
    bench::AlignedCopy copy(std::size_t{Screen::screenWidth} * Screen::screenHeight);
    bench::alternate(
        state, "memcpy",
        [&play] {
            play.tick();
            benchmark::DoNotOptimize(play.screen.pixels);
            benchmark::ClobberMemory();
        },
        copy);
    // The share of the screen drawn again, on average over the timed ticks
    // in a game of its own (outside the timing): the rest stayed as it was.
    PlayAtLevel sampled(level, gait);
    constexpr int sampledTicks = timedTicks;
    double redrawnPixels = 0.0;
    for (int k = 0; k < sampledTicks; ++k) {
        sampled.tick();
        for (const PixelRect& r : sampled.screen.lastRedrawn().rects())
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
