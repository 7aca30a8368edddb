// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/demo/RunReplay.h"

#include "core/demo/DemoWorlds.h"
#include "core/demo/HeldKeys.h"
#include "core/demo/UnseenScreen.h"
#include "core/engine/Game.h"
#include "core/engine/KeyboardController.h"
#include "core/graphics/Screen.h"
#include "core/seams/Clock.h"
#include "core/world/ProgramObjects.h"
#include "core/world/World.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace vk::demo {

namespace {

// After its last line a recording lets go of every key; a game that is
// still running then is given this long to end by itself (a level's
// ghosts take a try in well under a minute of standing still).
constexpr std::uint64_t ticksAfterTheKeys = 3 * 60 * 25;

// A tick on time reads the clock as its sleep ends, a little after it is
// due.
constexpr std::uint64_t wakeUpLateness = 10; // milliseconds

std::uint32_t gameTimeSlack(const InputScript& script)
{
    if (!script.recordsDrawing())
        return 0;
    std::uint64_t longest = 0;
    for (const TickRange& run : script.lateTicks())
        longest = std::max(longest, run.last - run.first + 1);
    const std::uint64_t slack = (longest + 1) * Game::tickPeriod + wakeUpLateness;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(slack, UINT32_MAX));
}

} // namespace

ReplayOutcome replayRun(InputScript& script, const ResourceSource& resources, std::uint64_t budget)
{
    UnseenScreen screen;
    return replayRun(script, resources, budget, screen);
}

ReplayOutcome replayRun(InputScript& script, const ResourceSource& resources, std::uint64_t budget, Screen& screen)
{
    ReplayOutcome outcome;
    outcome.seed = script.seed().value_or(0);
    outcome.gameTimeSlack = gameTimeSlack(script);

    HeldKeys keys;
    ProgramObjects objects(resources);
    objects.keyboard().setKeySource(&keys);
    // Always ahead, so that a script without late lines draws every tick
    // but the first, as its recording did; one with them draws as they say.
    VirtualClock clock(outcome.seed);
    World* current = nullptr;
    std::uint64_t worldTick = 0;
    Game game(clock, [&](Game& g) -> std::unique_ptr<TickedWorld> {
        auto world = std::make_unique<World>(g, screen, clock, objects);
        current = world.get();
        worldTick = 0;
        if (script.recordsDrawing())
            return std::make_unique<DrawnAsRecorded>(std::move(world), script, worldTick);
        return world;
    });

    const std::uint64_t lastKeys = script.lastTick();
    for (std::uint64_t t = 0; t < budget; ++t) {
        if (t > lastKeys + ticksAfterTheKeys) {
            outcome.end = ReplayEnd::scriptEnded;
            break;
        }
        keys.set(t <= lastKeys ? script.keysAt(t) : KeyMask{0});
        game.tick();
        ++worldTick;
        outcome.ticks = t + 1;
        // As the program's loop does after every tick: F1 asks for a new game.
        if (keys.isDown(Key::F1))
            game.newGameRequested = true;
        if (const std::uint32_t held = script.holdAfter(t); held > 0)
            current->hold(held);
        if (game.gameOver) {
            outcome.end = ReplayEnd::gameOver;
            break;
        }
    }
    if (current) {
        outcome.score = current->shownScore();
        outcome.gamePlayTime = current->gamePlayTime();
        outcome.level = current->shownLevel();
    }
    return outcome;
}

RunJudgement judgeRun(const ReplayOutcome& outcome, const ClaimedRun& claim)
{
    switch (outcome.end) {
    case ReplayEnd::budgetSpent: return {false, "the replay ran past its budget"};
    case ReplayEnd::scriptEnded: return {false, "the recorded game never ended"};
    case ReplayEnd::gameOver: break;
    }
    if (outcome.score != claim.score)
        return {false,
                "the replay scored " + std::to_string(outcome.score) + ", the form claimed " +
                    std::to_string(claim.score)};
    // A claim may lie above the replay's game time by any amount: a pause
    // (P, or the window losing the focus) stands the game still on the
    // wall clock the form reads and leaves no trace among the keys. Nothing
    // ranks by game time, so a longer one gains a player nothing; a shorter
    // one than the replay played is refused.
    const std::int64_t apart =
        static_cast<std::int64_t>(claim.gamePlayTime) - static_cast<std::int64_t>(outcome.gamePlayTime);
    if (-apart > outcome.gameTimeSlack)
        return {false,
                "the replay played " + std::to_string(outcome.gamePlayTime) + " ms (give or take " +
                    std::to_string(outcome.gameTimeSlack) + "), the form claimed " +
                    std::to_string(claim.gamePlayTime)};
    return {true, "the replay ends with the claimed score and game time"};
}

} // namespace vk::demo
