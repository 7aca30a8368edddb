// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recorded or written key script: lines "TICK KEYS", each holding its
// keys from that tick until the next line. Comments start with '#'; some of
// them carry what a game recorded in a program's window needs besides its
// keys:
//   # demo format: 2   the script lists every tick that ran undrawn
//   # seed: N          the clock reading at which the game was built
//   # hold: TICK N     after that tick the game stood still for N ticks (a
//                      dialog was open)
//   # late: A[-B]      ticks A to B ran late and were not drawn
// A script without the format line was written before late ticks were
// recorded: it is replayed as if every tick but a game's first was drawn.
//
// Scripts come from anywhere (a portal's upload, an edited file): reading
// one is linear in its size, refuses what it cannot replay faithfully, and
// keeps at most the bounds below.

#include "core/demo/HeldKeys.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vk::demo {

// About 23 days of play at 25 ticks a second, and some hours of running: a
// longer run is a mistyped number rather than a wish.
inline constexpr std::uint64_t maxTicks = 50'000'000;
// A hold is a dialog that was open: a player opens a few in a game.
inline constexpr std::size_t maxHolds = 100'000;
// Undrawn stretches: one every other tick of the longest game would be
// more than any machine that still plays produces.
inline constexpr std::size_t maxLateRanges = 1'000'000;
// The format this reader knows best; 1 is a script without a format line.
inline constexpr int currentFormat = 2;

struct ScriptLine {
    std::uint64_t tick = 0;
    KeyMask keys = 0;
};

// Ticks first to last, both included.
struct TickRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
};

class InputScript {
public:
    // The script, or nothing with `error` naming the line at fault. Ticks
    // must increase from line to line.
    static std::optional<InputScript> parse(std::istream& in, std::string& error);

    // The keys held at `tick` (none before the first line). Fastest when
    // asked in increasing order, as a replay does; any order is answered.
    KeyMask keysAt(std::uint64_t tick);
    // The tick of the last line, 0 for an empty script.
    std::uint64_t lastTick() const { return lines.empty() ? 0 : lines.back().tick; }
    // The "# seed: N" line's reading, if the script has one.
    std::optional<std::uint32_t> seed() const { return seedReading; }
    // The ticks of hold asked for after `tick`, 0 for none (the last line
    // for a tick counts, as the last dialog's hold does in the game).
    std::uint32_t holdAfter(std::uint64_t tick) const;

    // 1 for a script without a format line, else its number.
    int format() const { return formatNumber; }
    // Whether the script says which ticks were drawn, so that a replay
    // must draw exactly those rather than leave it to its clock.
    bool recordsDrawing() const { return formatNumber >= 2; }
    // Whether the recording drew `tick` (counted, like the keys, from the
    // script's tick 0: a recorded game's start).
    // A script of format 1 drew every tick but the first, less any late
    // lines it has.
    bool drawnAt(std::uint64_t tick) const;
    // The undrawn stretches, in order, none touching another.
    const std::vector<TickRange>& lateTicks() const { return late; }

private:
    bool readDirective(std::string_view comment, std::string& why);
    void settle();

    std::vector<ScriptLine> lines;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> holds;
    std::vector<TickRange> late;
    std::optional<std::uint32_t> seedReading;
    int formatNumber = 1;
    // Ticks are asked for in increasing order: remember where we are.
    std::size_t nextLine = 0;
    KeyMask current = 0;
    std::uint64_t lastAsked = 0;
};

} // namespace vk::demo
