// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recorded game replayed to its end without a window, to learn what it
// scored: a run is a pure function of its seed, its keys and the ticks it
// drew, so the replay of an honest recording ends where the game ended.
// A server judges uploaded recordings with it, so a replay is bounded by a
// tick budget whatever the script claims, and never draws a picture that
// nobody sees beyond what the rules need.

#include "core/demo/InputScript.h"

#include <cstdint>
#include <string>

namespace vk {
class ResourceSource;
class Screen;
} // namespace vk

namespace vk::demo {

// The version of the rules' code a verdict was given by. Raise it with
// every change to what a recording plays out as (the engine, the world, the
// replayer): a server stores it beside each verdict, and old verdicts keep
// the version that gave them.
inline constexpr int rulesVersion = 2;

// A 30-minute game is 45 000 ticks; a replay may run a few such games'
// worth before it is called endless.
inline constexpr std::uint64_t defaultReplayBudget = 4 * 45'000;

enum class ReplayEnd {
    gameOver,    // the game ended as a played game ends
    scriptEnded, // the keys ran out and the game kept going
    budgetSpent, // the budget ran out first
};

struct ReplayOutcome {
    ReplayEnd end = ReplayEnd::budgetSpent;
    std::uint64_t ticks = 0;        // ticks run
    std::uint32_t seed = 0;         // the clock reading the game was built at
    std::int32_t score = 0;         // as the score display showed it
    std::uint32_t gamePlayTime = 0; // milliseconds, as the registration reads it
    std::int32_t level = 0;
    // How far the game time a window measured may lie from the replay's,
    // in milliseconds (see replayRun).
    std::uint32_t gameTimeSlack = 0;
};

// Plays `script` with the game's assets from `resources` until its game is
// over, its keys have run out and the game has stood a while without
// ending, or `budget` ticks have run.
//
// The game time is wall-clock time, read at the tick that starts play and
// at the one that stops it. A replay runs every tick on time; the window
// ran its late ticks late, each by less than the late stretch it begins
// (its catching up), plus the tick after. So a recording that names its
// late ticks proves its game time only within that much of the replay's. Each replay has program-wide objects
// of its own (keyboard history, play times), as a program started for it
// would: nothing of one replay reaches the next.
// Its drawn ticks run every drawing step the rules may depend on and
// write no pixel.
ReplayOutcome replayRun(InputScript& script, const ResourceSource& resources,
                        std::uint64_t budget = defaultReplayBudget);
// The same, drawn into `screen`, to be watched: it ends as the other.
ReplayOutcome replayRun(InputScript& script, const ResourceSource& resources, std::uint64_t budget, Screen& screen);

// What a registration claimed for the game its recording replays.
struct ClaimedRun {
    std::int32_t score = 0;
    std::uint32_t gamePlayTime = 0;
};

struct RunJudgement {
    bool verified = false;
    // Why not, in a few words for a log: no secret, nothing of the member.
    std::string reason;
};

RunJudgement judgeRun(const ReplayOutcome& outcome, const ClaimedRun& claim);

} // namespace vk::demo
