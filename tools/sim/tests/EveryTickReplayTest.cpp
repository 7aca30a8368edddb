// SPDX-License-Identifier: GPL-3.0-or-later
// A game recorded through the recording world on a busy machine (long,
// irregular stretches of ticks that run late and undrawn) replays in the
// headless runner with every tick's trace line equal, not only its end.

#include "core/demo/DemoRecorder.h"
#include "core/demo/DemoWorlds.h"
#include "core/demo/InputScript.h"
#include "core/engine/Game.h"
#include "core/graphics/Screen.h"
#include "core/sound/SoundDevice.h"
#include "core/world/ProgramObjects.h"
#include "core/world/World.h"

#include "tools/sim/Simulation.h"
#include "tools/sim/TraceLine.h"

#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace vk::sim {
namespace {

namespace fs = std::filesystem;

// A machine that is busy now and then for a while: between stretches of
// ticks on time, the clock jumps ahead by several ticks at once, so that
// the ticks after the jump run late, undrawn, until the game catches up.
class BusyMachine {
public:
    explicit BusyMachine(std::uint32_t start) : clock(start) {}
    // Called before each tick.
    void beforeTick()
    {
        if (--untilNext > 0)
            return;
        if (busy) {
            // On time again for a while.
            untilNext = 10 + next() % 70;
        } else {
            const std::uint32_t lateTicks = 5 + next() % 36;
            clock.advance(lateTicks * Game::tickPeriod);
            untilNext = static_cast<int>(lateTicks);
        }
        busy = !busy;
    }
    VirtualClock clock;

private:
    std::uint32_t next()
    {
        state = state * 1103515245u + 12345u;
        return state >> 16;
    }
    std::uint32_t state = 7;
    int untilNext = 1;
    bool busy = true;
};

std::string readAll(const fs::path& p)
{
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct Recording {
    std::vector<std::string> trace;
    std::string endState;
    int undrawn = 0;
};

class EveryTickReplay : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("vk-every-tick-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // Plays `ticks` ticks of `keys` as the window does, recorded to
    // `demoPath`; `busy` makes ticks late, and a dialog holds the game
    // after `dialogAfter`.
    Recording record(const fs::path& demoPath, demo::InputScript& keys, std::uint64_t ticks, bool busy,
                     std::uint64_t dialogAfter)
    {
        Recording out;
        demo::HeldKeys held;
        demo::DemoRecorder recorder(held, demoPath);
        {
            Screen screen;
            std::vector<int> sounds;
            ProgramObjects objects(embeddedResourceSource());
            objects.keyboard().setKeySource(&recorder);
            objects.soundDevice().setPlayObserver([&sounds](int id) { sounds.push_back(id); });
            BusyMachine machine(3); // the seed the keys were made for
            demo::SeedWatchingClock worldClock(machine.clock);
            World* world = nullptr;
            Game game(machine.clock, [&](Game& g) -> std::unique_ptr<TickedWorld> {
                worldClock.watch();
                auto built = std::make_unique<World>(g, screen, worldClock, objects);
                world = built.get();
                recorder.gameBuilt(worldClock.seen().value_or(0));
                return std::make_unique<demo::RecordedWorld>(std::move(built), recorder);
            });
            for (std::uint64_t t = 0; t < ticks; ++t) {
                if (busy)
                    machine.beforeTick();
                held.set(keys.keysAt(t));
                game.tick();
                out.undrawn += game.lastTickDrawn() ? 0 : 1;
                if (t == dialogAfter) {
                    // As the main loop holds the game after a dialog.
                    game.resync();
                    game.currentWorld().hold(3);
                }
                out.trace.push_back(traceLine(t, game, *world, sounds, false));
                sounds.clear();
                if (t + 1 == ticks)
                    out.endState = traceLine(t, game, *world, sounds, true);
            }
            objects.keyboard().setKeySource(nullptr);
        }
        EXPECT_TRUE(recorder.finish());
        EXPECT_EQ(recorder.gamesLost(), 0) << recorder.lastError();
        return out;
    }

    // The runner's trace and last state of a replay of `demoPath`.
    std::pair<std::vector<std::string>, std::string> replay(const fs::path& demoPath)
    {
        SimOptions options;
        options.inputPath = demoPath.string();
        options.tracePath = (dir / "replay.trace").string();
        options.dumpPath = (dir / "replay.dump").string();
        std::ostringstream errors;
        EXPECT_EQ(runSimulation(options, errors), 0) << errors.str();
        std::string end = readAll(dir / "replay.dump");
        if (!end.empty())
            end.pop_back();
        return {linesOf(readAll(dir / "replay.trace")), end};
    }

    static demo::InputScript goldenKeys()
    {
        std::ifstream golden(std::string(VK_GOLDEN_DIR) + "/complete-level-1.keys");
        std::string error;
        std::optional<demo::InputScript> script = demo::InputScript::parse(golden, error);
        EXPECT_TRUE(script) << error;
        return script ? *script : demo::InputScript{};
    }
};

// The first tick at which two traces part, or their common length.
std::size_t firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    std::size_t t = 0;
    while (t < a.size() && t < b.size() && a[t] == b[t])
        ++t;
    return t;
}

TEST_F(EveryTickReplay, AGameRecordedOnABusyMachineReplaysTickForTick)
{
    demo::InputScript keys = goldenKeys();
    const std::uint64_t ticks = keys.lastTick() + 1;
    const fs::path demoPath = dir / "busy.keys";
    const Recording recorded = record(demoPath, keys, ticks, true, 700);
    // About a third of the ticks ran late.
    EXPECT_GT(recorded.undrawn, static_cast<int>(ticks / 4));
    EXPECT_LT(recorded.undrawn, static_cast<int>(ticks / 2));

    const auto [trace, end] = replay(demoPath);
    ASSERT_EQ(trace.size(), recorded.trace.size());
    const std::size_t parted = firstDifference(trace, recorded.trace);
    EXPECT_EQ(parted, trace.size()) << "first differing tick " << parted << "\nrecorded: " << recorded.trace[parted]
                                    << "\nreplayed: " << trace[parted];
    EXPECT_EQ(end, recorded.endState);
    // The game got somewhere: points were scored.
    EXPECT_EQ(recorded.endState.find("\"score\":0,"), std::string::npos);

    // The same keys drawn on every tick are another game: the late lines
    // are what keeps the replay faithful.
    std::string text = readAll(demoPath);
    text = std::regex_replace(text, std::regex("# (late|demo format):[^\n]*\n"), "");
    const fs::path allDrawn = dir / "all-drawn.keys";
    std::ofstream(allDrawn) << text;
    const auto [drawnTrace, drawnEnd] = replay(allDrawn);
    EXPECT_LT(firstDifference(drawnTrace, recorded.trace), drawnTrace.size());
}

TEST_F(EveryTickReplay, AGameWhoseKeysStopEarlyReplaysToItsLastTick)
{
    // The keys start the game and walk a little; then nothing is pressed
    // for hundreds of ticks while the ghosts move on.
    std::istringstream text("# seed: 3\n0 -\n20 S\n24 -\n60 R\n70 -\n");
    std::string error;
    std::optional<demo::InputScript> keys = demo::InputScript::parse(text, error);
    ASSERT_TRUE(keys) << error;
    constexpr std::uint64_t ticks = 600;
    const fs::path demoPath = dir / "quiet.keys";
    const Recording recorded = record(demoPath, *keys, ticks, true, ticks);

    std::istringstream written(readAll(demoPath));
    const std::optional<demo::InputScript> script = demo::InputScript::parse(written, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->lastTick(), ticks - 1);
    const auto [trace, end] = replay(demoPath);
    EXPECT_EQ(trace.size(), ticks);
    EXPECT_EQ(firstDifference(trace, recorded.trace), recorded.trace.size());
    EXPECT_EQ(end, recorded.endState);
}

} // namespace
} // namespace vk::sim
