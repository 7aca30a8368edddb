// SPDX-License-Identifier: GPL-3.0-or-later
// A game recorded as the window records it (real time, so ticks that are
// late and not drawn, and a dialog's hold) replays in the headless runner to
// the same last state.

#include "core/demo/DemoRecorder.h"
#include "core/demo/InputScript.h"
#include "core/engine/Game.h"
#include "core/redraw/RecordedScreen.h"
#include "core/world/ProgramObjects.h"
#include "core/world/World.h"

#include "tools/sim/Simulation.h"
#include "tools/sim/TraceLine.h"

#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace vk::sim {
namespace {

namespace fs = std::filesystem;

// Time as the window sees it: mostly ahead, now and then a long pass that
// makes the next ticks late, so they run without being drawn.
class UnevenClock final : public Clock {
public:
    explicit UnevenClock(std::uint32_t start) : reading(start) {}
    std::uint32_t now() override
    {
        // The count goes up first, so readings 37, 74 and 111 jump by 130 while those between
        // leave the time as it is. Apart from these jumps only sleep() moves the clock.
        if (++readings % 37 == 0)
            reading += 130;
        return reading;
    }
    void sleep(std::uint32_t milliseconds) override { reading += milliseconds; }

private:
    std::uint32_t reading;
    unsigned readings = 0;
};

// A file that cannot be opened gives an empty string, not an error, so a test that needs the file
// must check for that itself.
std::string readAll(const fs::path& p)
{
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class DemoRoundTrip : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("vk-demo-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

// Plays a stored key script through a recorder, replays the recorded file with runSimulation(),
// and compares the trace lines of the two last ticks, grids included.
TEST_F(DemoRoundTrip, AGameRecordedInRealTimeReplaysToTheSameState)
{
    std::ifstream golden(std::string(VK_GOLDEN_DIR) + "/complete-level-1.keys");
    std::string error;
    std::optional<demo::InputScript> played = demo::InputScript::parse(golden, error);
    ASSERT_TRUE(played) << error;

    const fs::path demoPath = dir / "game.keys";
    // Ticks 0 to 791 are run. The tick number is part of the compared line, so a replay that
    // stopped at another tick would fail too.
    constexpr std::uint64_t ticks = 792;
    constexpr std::uint64_t dialogAfter = 700;
    std::string recordedEnd;
    // Has to end below 772 (792 less 20), so at least 21 ticks must go undrawn for the run to
    // count as a test of late ticks.
    int drawn = 0;
    {
        RecordedScreen screen;
        demo::HeldKeys keys;
        demo::DemoRecorder recorder(keys, demoPath);
        ProgramObjects objects(embeddedResourceSource());
        // The keyboard asks the recorder, which stands in front of the held keys and so learns
        // which keys the game really looked at.
        objects.keyboard().setKeySource(&recorder);
        UnevenClock real(3); // the seed the script was made for
        demo::SeedWatchingClock clock(real);
        Game game(real, [&](Game& g) {
            // Watching begins before the World is built, and seen() is read after, so that the
            // reading taken during construction is recorded as the seed.
            clock.watch();
            auto world = std::make_unique<World>(g, screen, clock, objects);
            recorder.gameBuilt(clock.seen().value_or(0));
            return world;
        });
        for (std::uint64_t t = 0; t < ticks; ++t) {
            keys.set(played->keysAt(t));
            game.tick();
            // Told after every tick, drawn or not, because the replay has to draw the same ticks
            // as the recording did.
            recorder.tickRan(game.lastTickDrawn());
            drawn += game.lastTickDrawn() ? 1 : 0;
            if (t == dialogAfter) {
                // A dialog opened after this tick, as the main loop holds it.
                game.resync();
                // The World and the recorder must get the same count. It is written as "# hold:
                // 700 3", and the replay passes it to hold() after its own tick 700.
                game.currentWorld().hold(3);
                recorder.held(3);
            }
        }
        auto& world = dynamic_cast<World&>(game.currentWorld());
        // The replay's dump is written after its sounds are cleared, so this line needs an empty
        // list as well to be equal.
        std::vector<int> noSounds;
        recordedEnd = traceLine(ticks - 1, game, world, noSounds, true);
        ASSERT_TRUE(recorder.finish());
        objects.keyboard().setKeySource(nullptr);
    }
    // The recording's clock really skipped pictures.
    EXPECT_LT(drawn, static_cast<int>(ticks) - 20);

    const std::string text = readAll(demoPath);
    EXPECT_NE(text.find("# seed: 3\n"), std::string::npos);
    EXPECT_NE(text.find("# hold: 700 3\n"), std::string::npos);

    // Neither seed nor ticks is set, so both come from the recorded file: the seed from its
    // comment, the length from its last tick plus one.
    SimOptions options;
    options.inputPath = demoPath.string();
    options.dumpPath = (dir / "replay.json").string();
    std::ostringstream errors;
    ASSERT_EQ(runSimulation(options, errors), 0) << errors.str();
    std::string replayedEnd = readAll(dir / "replay.json");
    ASSERT_FALSE(replayedEnd.empty());
    replayedEnd.pop_back(); // the dump's newline
    EXPECT_EQ(replayedEnd, recordedEnd);
    // The game got somewhere: points were scored.
    EXPECT_EQ(recordedEnd.find("\"score\":0,"), std::string::npos);
}

TEST(DemoRecorder, WritesOneFilePerGameWithTheirOwnSeeds)
{
    const fs::path dir = fs::temp_directory_path() / ("vk-demos-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    demo::HeldKeys keys;
    {
        demo::DemoRecorder recorder(keys, dir / "run.keys");
        recorder.gameBuilt(10);
        keys.set(demo::keyBit(Key::Right));
        (void)recorder.isDown(Key::Right);
        recorder.tickRan(false);
        recorder.tickRan(true); // nobody asked: no key seen
        recorder.gameBuilt(99);
        keys.set(demo::keyBit(Key::F1));
        (void)recorder.isDown(Key::F1);
        recorder.tickRan(false);
    }
    // Only the text from "# demo" on is compared. Tick 0, reported as not drawn, is listed as
    // late; tick 1 is not.
    EXPECT_EQ(readAll(dir / "run.keys").substr(readAll(dir / "run.keys").find("# demo")),
              "# demo format: 2\n# seed: 10\n0 R\n1 -\n# late: 0\n");
    // The second gameBuilt() starts a file of its own, with ticks counted from 0 again. F1 was
    // held and asked for, yet the expected key line is empty.
    EXPECT_EQ(readAll(dir / "run-2.keys").substr(readAll(dir / "run-2.keys").find("# demo")),
              "# demo format: 2\n# seed: 99\n0 -\n# late: 0\n");
    EXPECT_EQ(demo::DemoRecorder::pathFor("a/b.txt", 3), fs::path("a/b-3.txt"));
    fs::remove_all(dir);
}

// An unknown directive and a malformed hold are passed over as ordinary comments and do not fail
// the parse.
TEST(InputScriptDirectives, SeedAndHoldsAreReadFromTheirComments)
{
    std::istringstream in("# seed: 42\n# a note: 7\n0 R\n# hold: 0 3\n# hold: x y\n5 -\n");
    std::string error;
    const auto script = demo::InputScript::parse(in, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->seed(), 42u);
    EXPECT_EQ(script->holdAfter(0), 3u);
    EXPECT_EQ(script->holdAfter(5), 0u);
    std::istringstream plain("0 R\n");
    // A missing seed is nullopt and not 0, which lets runSimulation() tell it from a recorded seed
    // of 0 and fall back to its options.
    EXPECT_EQ(demo::InputScript::parse(plain, error)->seed(), std::nullopt);
}

} // namespace
} // namespace vk::sim
