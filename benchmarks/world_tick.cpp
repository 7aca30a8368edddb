// SPDX-License-Identifier: GPL-3.0-or-later
// One drawn tick of play (the rules' pass and the whole picture) with the
// game's own pictures, at level 1 and at level 30 (one more ghost and box
// per level, up to 40 boxes), beside a memcpy of the 320 x 400 screen timed
// by turns with each tick, so that both meet the same load. The goal:
// vs_memcpy at most 3. The picture is drawn again only where it changed;
// `redrawn` is the share of it that was.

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

// A game in play at the given level, the player standing still. The
// virtual clock is always early, so every tick is drawn.
class PlayAtLevel {
public:
    explicit PlayAtLevel(std::int32_t levelNumber)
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
        game->tick();
        // Caught or not, the game goes on: the tries never run out.
        if (world().shownLives() < 2)
            world().livesDisplay().set(4);
    }

    RecordedScreen screen;

private:
    demo::HeldKeys keys;
    ProgramObjects objects{embeddedResourceSource()};
    VirtualClock clock{1000};
    std::unique_ptr<Game> game;
};

void BM_DrawnPlayTick(benchmark::State& state)
{
    PlayAtLevel play(static_cast<std::int32_t>(state.range(0)));
    if (play.world().phase != World::phasePlay) {
        state.SkipWithError("the game did not reach play");
        return;
    }
    const std::vector<std::uint8_t> from(std::size_t{Screen::screenWidth} * Screen::screenHeight, 1);
    std::vector<std::uint8_t> to(from.size());
    bench::alternate(
        state, "memcpy",
        [&play] {
            play.tick();
            benchmark::DoNotOptimize(play.screen.pixels);
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(to.data(), from.data(), from.size());
            benchmark::ClobberMemory();
        });
    state.counters["objects"] = static_cast<double>(play.world().objects.count());
    // The share of the screen drawn again, on average over further ticks
    // (outside the timing): the rest stayed as it was.
    constexpr int sampledTicks = 200;
    double redrawnPixels = 0.0;
    for (int k = 0; k < sampledTicks; ++k) {
        play.tick();
        for (const PixelRect& r : play.screen.lastRedrawn().rects())
            redrawnPixels += static_cast<double>(r.area());
    }
    state.counters["redrawn"] = redrawnPixels / (sampledTicks * Screen::screenWidth * Screen::screenHeight);
}
BENCHMARK(BM_DrawnPlayTick)->Arg(1)->Arg(30)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_MemcpyScreen(benchmark::State& state)
{
    const std::vector<std::uint8_t> from(320 * 400, 1);
    std::vector<std::uint8_t> to(320 * 400);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyScreen)->Unit(benchmark::kMicrosecond);

} // namespace
