// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recorded or written key script: lines "TICK KEYS", each holding its
// keys from that tick until the next line. Comments start with '#'; two of
// them carry what a game recorded in the window needs besides its keys:
//   # seed: N          the clock reading at which the game was built
//   # hold: TICK N     after that tick the game stood still for N ticks (a
//                      dialog was open)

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

struct ScriptLine {
    std::uint64_t tick = 0;
    KeyMask keys = 0;
};

class InputScript {
public:
    // The script, or nothing with `error` naming the line at fault. Ticks
    // must increase from line to line.
    static std::optional<InputScript> parse(std::istream& in, std::string& error);

    // The keys held at `tick` (none before the first line).
    KeyMask keysAt(std::uint64_t tick);
    // The tick of the last line, 0 for an empty script.
    std::uint64_t lastTick() const { return lines.empty() ? 0 : lines.back().tick; }
    // The "# seed: N" line's reading, if the script has one.
    std::optional<std::uint32_t> seed() const { return seedReading; }
    // The ticks of hold asked for after `tick`, 0 for none.
    std::uint32_t holdAfter(std::uint64_t tick) const;

private:
    static void readDirective(std::string_view comment, InputScript& script);

    std::vector<ScriptLine> lines;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> holds;
    std::optional<std::uint32_t> seedReading;
    // Ticks are asked for in increasing order: remember where we are.
    std::size_t nextLine = 0;
    KeyMask current = 0;
};

} // namespace vk::demo
