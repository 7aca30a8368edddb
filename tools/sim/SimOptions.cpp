// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/sim/SimOptions.h"

#include <charconv>
#include <limits>
#include <string>
#include <string_view>

namespace vk::sim {

namespace {

// Accepts a number only if it fills the whole text and fits T. The type of the field passed in
// therefore sets the range.
template <class T>
bool parseNumber(std::string_view text, T& out)
{
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    // from_chars stops quietly at the first character it cannot use, so "12x" is caught by
    // comparing last with end.
    const auto [last, status] = std::from_chars(text.data(), end, out);
    return status == std::errc{} && last == end;
}

} // namespace

// Reads the options in one pass and checks how they combine only afterwards, so their order on the
// command line does not matter. On failure error holds the message.
std::optional<SimOptions> parseOptions(int argc, const char* const* argv, std::string& error)
{
    SimOptions options;
    // The seed alone cannot tell whether it was given, since a user may type the default.
    bool botSeedGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Help takes no value, so it is handled before one is demanded. The loop goes on, and a
        // faulty option after it is still an error.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        // An unknown option in last place also ends up here, before its name is looked at, hence
        // the two causes in the message.
        if (i + 1 >= argc) {
            error = std::string(arg).append(": unknown option or missing value");
            return std::nullopt;
        }
        // The next argument is taken whatever it looks like: "--trace --dump" sets the trace path
        // to "--dump".
        const std::string_view value = argv[++i];
        const auto badNumber = [&] {
            error = std::string(arg).append(": not a number in range: '").append(value).append("'");
            return std::nullopt;
        };
        if (arg == "--seed") {
            // Recorded separately so that a given 0 differs from no seed at all.
            options.seedGiven = true;
            if (!parseNumber(value, options.seed))
                return badNumber();
        } else if (arg == "--ticks") {
            // The count goes into a local first, so options.ticks is set only once the range is
            // checked.
            std::uint64_t n = 0;
            if (!parseNumber(value, n))
                return badNumber();
            // No tick would leave the trace, the dump and the frame unwritten.
            if (n == 0 || n > maxTicks) {
                error = "--ticks: " + std::string(value) + " is outside 1 to " + std::to_string(maxTicks);
                return std::nullopt;
            }
            options.ticks = n;
        } else if (arg == "--input") {
            options.inputPath = value;
        } else if (arg == "--trace") {
            options.tracePath = value;
        } else if (arg == "--dump") {
            options.dumpPath = value;
        } else if (arg == "--frame") {
            options.framePath = value;
        } else if (arg == "--bot") {
            if (value != "random") {
                error = "--bot: the only bot is 'random'";
                return std::nullopt;
            }
            options.randomBot = true;
        } else if (arg == "--bot-seed") {
            if (!parseNumber(value, options.botSeed))
                return badNumber();
            botSeedGiven = true;
        } else {
            error = std::string(arg).append(": unknown option");
            return std::nullopt;
        }
    }
    // Returning here lets help win over the conflicts below.
    if (options.help)
        return options;
    if (options.randomBot && !options.inputPath.empty()) {
        error = "--bot and --input exclude each other";
        return std::nullopt;
    }
    // Without the bot the seed would have no effect, so it is refused rather than ignored.
    if (botSeedGiven && !options.randomBot) {
        error = "--bot-seed needs --bot random";
        return std::nullopt;
    }
    return options;
}

// The limits and defaults are plain text here, so a change to maxTicks or a default has to be
// repeated in this string.
const char* usageText()
{
    return "usage: vindelkast-sim [options]\n"
           "Runs the game headless on a virtual clock; every tick but the first is drawn.\n"
           "\n"
           "  --seed N         clock reading (ms) at which the first game is built and seeded\n"
           "                   (the input file's \"# seed: N\" line, else 0)\n"
           "  --ticks N        ticks to run, 1 to 50000000 (default: through the input's last\n"
           "                   line, else 1000)\n"
           "  --input FILE     key script: lines 'TICK KEYS', KEYS '-' or letters of RDLUFSN\n"
           "                   (right, down, left, up, fire, start, new game); keys hold until\n"
           "                   the next line; '#' starts a comment\n"
           "  --bot random     random key presses instead of an input file\n"
           "  --bot-seed N     seed of the bot's presses (1)\n"
           "  --trace FILE     one JSON object per tick, written after the tick\n"
           "  --dump FILE      the last tick's JSON object with the three grids\n"
           "  --frame FILE.png the picture after the last tick, in the palette in use\n"
           "  --help           this text\n"
           "\n"
           "Bad arguments or an unreadable input exit with status 2. SIGTERM, SIGINT or\n"
           "SIGHUP stop the run before its next tick and remove the unfinished trace.\n";
}

} // namespace vk::sim
