// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vk {

struct CommandLineOptions {
    bool fullScreen = false;
    int scale = 1;
    // --scale was given; otherwise the scale of the last run is used.
    bool scaleChosen = false;
    bool noSound = false;
    // The clock reading the first game is seeded from (and its layout and
    // helper chosen by); a key script found with the headless runner's
    // --seed plays the same game. Without it, the real clock's.
    std::optional<std::uint32_t> seed;
    // Each game is written to this key script (--record FILE).
    std::string recordPath;
    // A recorded game to play back in the window (--playdemo FILE).
    std::string playDemoPath;
    bool help = false;
    bool version = false;
    // Report on stderr how long each key press takes to reach the screen.
    bool measureLatency = false;
    // The options meant for Qt (-platform offscreen, -display :1, ...), in
    // their order, to be handed on to the application object.
    std::vector<std::string> qtArguments;
};

struct CommandLineResult {
    CommandLineOptions options;
    // Empty when the command line was understood.
    std::string error;
};

inline constexpr int maximumScale = 8;
// The exit status for a command line that is not understood.
inline constexpr int commandLineErrorStatus = 2;

// The arguments after the program name.
CommandLineResult parseCommandLine(const std::vector<std::string>& arguments);

std::string usageText(const std::string& programName);

} // namespace vk
