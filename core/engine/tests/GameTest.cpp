// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/Game.h"

#include "core/seams/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vk {
namespace {

// Everything the worlds of one test did, in order.
struct Journal {
    std::vector<std::string> events;
    int built = 0;
    int destroyed = 0;
};

class FakeWorld final : public TickedWorld {
public:
    FakeWorld(Journal& journal, VirtualClock& clock, int number) : log(journal), time(clock), id(number)
    {
        ++log.built;
    }
    ~FakeWorld() override { ++log.destroyed; }

    void preTick() override { note("pre"); }
    void updatePhase() override
    {
        note("update");
        time.advance(workMilliseconds);
        if (onUpdate) {
            onUpdate();
        }
    }
    void render() override { note("render"); }
    bool isFinished() const override { return finished; }
    bool isFrozen() const override { return frozen; }
    bool showsTitle() const override { return true; }
    void hold(std::uint32_t) override {}

    std::uint32_t workMilliseconds = 1;
    bool finished = false;
    bool frozen = false;
    std::function<void()> onUpdate;

private:
    void note(const char* what) { log.events.push_back(std::to_string(id) + ":" + what); }

    Journal& log;
    VirtualClock& time;
    int id;
};

class GameTest : public ::testing::Test {
protected:
    explicit GameTest(std::uint32_t start = 1000) : clock(start) {}

    Game& game()
    {
        if (!running) {
            running = std::make_unique<Game>(clock, [this](Game&) {
                auto world = std::make_unique<FakeWorld>(journal, clock, ++worldsMade);
                world->workMilliseconds = work;
                return world;
            });
        }
        return *running;
    }
    FakeWorld& world() { return static_cast<FakeWorld&>(game().currentWorld()); }

    // Runs n ticks and tells which were drawn.
    std::vector<bool> run(int n)
    {
        std::vector<bool> drawn;
        for (int k = 0; k < n; ++k) {
            game().tick();
            drawn.push_back(game().lastTickDrawn());
        }
        return drawn;
    }

    VirtualClock clock;
    Journal journal;
    std::uint32_t work = 1; // milliseconds each update takes
    int worldsMade = 0;
    std::unique_ptr<Game> running;
};

TEST_F(GameTest, OnAFastMachineEveryTickButTheFirstIsDrawnOnSchedule)
{
    std::vector<std::uint32_t> starts;
    game();
    for (int k = 0; k < 5; ++k) {
        game().tick();
        starts.push_back(clock.now() - 1); // the update took 1 ms after the wait
    }
    EXPECT_EQ(starts, (std::vector<std::uint32_t>{1000, 1040, 1080, 1120, 1160}));
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"1:pre", "1:update", "1:pre", "1:update", "1:render", "1:pre", "1:update",
                                        "1:render", "1:pre", "1:update", "1:render", "1:pre", "1:update", "1:render"}));
}

TEST_F(GameTest, ASlowPassMakesTheFollowingTicksLateAndUndrawnUntilAhead)
{
    game();
    EXPECT_EQ(run(3), (std::vector<bool>{false, true, true}));
    // Tick 3 waits for its due time and then takes 120 ms: ticks 4 to 6 start late.
    world().workMilliseconds = 120;
    EXPECT_EQ(run(1), (std::vector<bool>{true}));
    world().workMilliseconds = 1;
    EXPECT_EQ(run(6), (std::vector<bool>{false, false, false, true, true, true}));
    // The logic kept its rate: tick 9 began exactly when it was due.
    EXPECT_EQ(clock.now(), 1000u + 9 * 40 + 1);
}

TEST_F(GameTest, AfterTenSecondsBlockedAbout250TicksRunBackToBack)
{
    game();
    run(2);
    clock.advance(10000);
    int undrawn = 0;
    while (!run(1).back()) {
        ++undrawn;
        ASSERT_LT(undrawn, 1000);
    }
    // Each catch-up tick takes 1 ms, so a few more than 250 fall due meanwhile.
    EXPECT_GE(undrawn, 250);
    EXPECT_LE(undrawn, 260);
}

TEST_F(GameTest, ResyncDropsTheMissedTicks)
{
    game();
    run(2);
    clock.advance(10000);
    game().resync();
    // The next tick starts on or after its due time: no wait and no picture.
    EXPECT_EQ(run(1), std::vector<bool>{false});
    // The one after it waits and draws.
    const std::uint32_t before = clock.now();
    EXPECT_EQ(run(1), std::vector<bool>{true});
    EXPECT_GT(clock.now() - before, 1u);
}

TEST_F(GameTest, ANewGameRequestedDuringATickTakesEffectAtTheNext)
{
    game();
    run(3);
    world().onUpdate = [this] { running->newGameRequested = true; };
    run(1);
    journal.events.clear();
    const std::uint32_t before = clock.now();

    EXPECT_EQ(run(1), std::vector<bool>{false}); // tick 0 of the new world
    EXPECT_EQ(journal.built, 2);
    EXPECT_EQ(journal.destroyed, 1);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"2:pre", "2:update"}));
    EXPECT_FALSE(game().newGameRequested);
    // The request still waited for the old schedule's due time.
    EXPECT_EQ(clock.now(), before + 39 + 1);
    EXPECT_EQ(run(2), (std::vector<bool>{true, true}));
}

TEST_F(GameTest, GameOverWhenTheWorldHasFinishedAndIsNotHeld)
{
    game();
    run(1);
    world().finished = true;
    world().frozen = true;
    run(1);
    EXPECT_FALSE(game().gameOver);
    world().frozen = false;
    run(1);
    EXPECT_TRUE(game().gameOver);

    game().newGameRequested = true;
    run(1);
    EXPECT_FALSE(game().gameOver);
}

TEST_F(GameTest, ATickEnteredFromInsideATickIsIgnored)
{
    game();
    run(1);
    world().onUpdate = [this] {
        EXPECT_TRUE(running->isBusy());
        running->tick();
    };
    run(1);
    EXPECT_FALSE(game().isBusy());
    EXPECT_EQ(game().ticksSinceBase(), 2u);
    EXPECT_EQ(journal.events.size(), 5u); // one tick's pre, update and render
}

TEST_F(GameTest, AWorldThatCannotBeBuiltLeavesTheGameUsable)
{
    game();
    run(1);
    bool fail = false;
    running.reset();
    running = std::make_unique<Game>(clock, [&](Game&) -> std::unique_ptr<TickedWorld> {
        if (fail) {
            throw std::bad_alloc();
        }
        return std::make_unique<FakeWorld>(journal, clock, 9);
    });
    fail = true;
    running->newGameRequested = true;
    EXPECT_THROW(running->tick(), std::bad_alloc);
    EXPECT_FALSE(running->isBusy());
    EXPECT_TRUE(running->newGameRequested); // tried again at the next tick
    fail = false;
    running->tick();
    EXPECT_FALSE(running->newGameRequested);
    EXPECT_EQ(journal.events.back(), "9:update");
}

// The clock reading wraps past 2^32 during the game.
class WrappingGameTest : public GameTest {
protected:
    WrappingGameTest() : GameTest(0xFFFFFFFFu - 100u) {}
};

TEST_F(WrappingGameTest, TheScheduleRunsOnAcrossTheWrap)
{
    game();
    EXPECT_EQ(run(6), (std::vector<bool>{false, true, true, true, true, true}));
    // Tick 5 began at start + 200, past the wrap.
    EXPECT_EQ(clock.now(), 0xFFFFFFFFu - 100u + 200u + 1u);
    clock.advance(400);
    game().resync();
    EXPECT_EQ(game().ticksSinceBase(), 15u);
}

} // namespace
} // namespace vk
