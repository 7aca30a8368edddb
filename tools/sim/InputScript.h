#pragma once
// A recorded or written key script: lines "TICK KEYS", each holding its
// keys from that tick until the next line.

#include "sim/HeldKeys.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace vk::sim {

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

private:
    std::vector<ScriptLine> lines;
    // Ticks are asked for in increasing order: remember where we are.
    std::size_t nextLine = 0;
    KeyMask current = 0;
};

} // namespace vk::sim
