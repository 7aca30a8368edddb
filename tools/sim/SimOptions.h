// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of vindelkast-sim.

#include "core/demo/InputScript.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vk::sim {

struct SimOptions {
    // The clock reading at which the first World is built (and seeded).
    std::uint32_t seed = 0;
    // --seed was given; otherwise the input file's "# seed: N" line is used.
    bool seedGiven = false;
    // Unset: through the last line of the input file, or defaultTicks.
    std::optional<std::uint64_t> ticks;
    std::string inputPath;
    std::string tracePath;
    std::string dumpPath;
    std::string framePath;
    bool randomBot = false;
    std::uint32_t botSeed = 1;
    bool help = false;
};

inline constexpr std::uint64_t defaultTicks = 1000;
// A run reaches no further than a key script may.
inline constexpr std::uint64_t maxTicks = demo::maxTicks;

// The options, or nothing with `error` saying which argument is wrong.
std::optional<SimOptions> parseOptions(int argc, const char* const* argv, std::string& error);

const char* usageText();

} // namespace vk::sim
