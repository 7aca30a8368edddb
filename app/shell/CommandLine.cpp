// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/CommandLine.h"

#include <array>
#include <charconv>
#include <string_view>

namespace vk {

namespace {

// Qt's own options that take a value, and those that do not. Anything else
// that starts with one dash is an unknown option.
constexpr std::array qtOptionsWithValue{"-platform",   "-platformpluginpath", "-platformtheme", "-display", "-style",
                                        "-stylesheet", "-qwindowgeometry",    "-qwindowtitle",  "-session"};
// Kept apart from the options above because these take no value: a name in the wrong list would
// swallow the argument after it, or leave its value to be read as an argument of its own.
constexpr std::array qtFlags{"-reverse", "-nograb", "-dograb", "-sync"};

// The names are compared whole, so "-style=x" matches neither list and ends as an unknown option.
// The size is a template parameter because the two lists differ in length.
template <std::size_t N>
bool isOneOf(std::string_view argument, const std::array<const char*, N>& names)
{
    for (const char* name : names)
        if (argument == name)
            return true;
    return false;
}

// Takes the text only if all of it is one number from 1 to maximumScale, and leaves `scale` as it
// was otherwise. from_chars skips no spaces and accepts no plus sign.
bool parseScale(std::string_view text, int& scale)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "3x" is refused because reading stops before the end of the text, "9" because it is above 8,
    // and a number too large for an int through the error code.
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > maximumScale)
        return false;
    scale = value;
    return true;
}

// Like parseScale, but the whole range of the unsigned type is allowed: 4294967295 fits,
// 4294967296 is out of range, and "-1" fails because from_chars reads no minus sign into an
// unsigned type. `seed` is set only on success.
bool parseSeed(std::string_view text, std::optional<std::uint32_t>& seed)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return false;
    seed = value;
    return true;
}

} // namespace

// Goes through the arguments once from left to right and stops at the first it cannot take. The
// options read before that stay in the result, so the caller must look at `error` first. An option
// given twice keeps its last value, and --help does not end the reading: a bad argument after it
// is still an error.
CommandLineResult parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLineResult result;
    auto& options = result.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // A view into `arguments`, which does not change during the call, so it stays valid when
        // `i` moves on.
        const std::string_view argument = arguments[i];
        if (argument == "--fullscreen") {
            options.fullScreen = true;
        } else if (argument == "--nosound") {
            options.noSound = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--measure-latency") {
            options.measureLatency = true;
        } else if (argument == "--scale" || argument.starts_with("--scale=")) {
            std::string_view value;
            if (argument == "--scale") {
                if (i + 1 >= arguments.size()) {
                    result.error = "--scale needs a whole number from 1 to " + std::to_string(maximumScale);
                    return result;
                }
                // The next argument is taken whatever it looks like: "--scale --nosound" fails
                // with "--nosound" quoted as the bad value. Moving `i` keeps the loop from reading
                // the value again as an option.
                value = arguments[++i];
            } else {
                // "--scale=" is 8 characters long, so "--scale=3" leaves "3"; with nothing after
                // the sign the value is empty and parseScale refuses it.
                value = argument.substr(8);
            }
            if (!parseScale(value, options.scale)) {
                result.error = "--scale needs a whole number from 1 to " + std::to_string(maximumScale) + ", not \"" +
                    std::string(value) + "\"";
                return result;
            }
            // Set for "--scale 1" too, which the number alone could not tell from the default.
            options.scaleChosen = true;
        } else if (argument == "--record" || argument == "--playdemo") {
            // An empty name is refused here because an empty path in the options means that the
            // option was not given. Only the form with a separate argument exists: "--record=FILE"
            // is an unknown option.
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                result.error = std::string(argument) + " needs a file";
                return result;
            }
            (argument == "--record" ? options.recordPath : options.playDemoPath) = arguments[++i];
        } else if (argument == "--seed" || argument.starts_with("--seed=")) {
            const bool separate = argument == "--seed";
            if (separate && i + 1 >= arguments.size()) {
                result.error = "--seed needs a clock reading from 0 to 4294967295";
                return result;
            }
            // "--seed=" is 7 characters long, so "--seed=31" leaves "31".
            const std::string_view value = separate ? std::string_view(arguments[++i]) : argument.substr(7);
            if (!parseSeed(value, options.seed)) {
                result.error = "--seed needs a clock reading from 0 to 4294967295, not \"" + std::string(value) + "\"";
                return result;
            }
        } else if (isOneOf(argument, qtOptionsWithValue)) {
            if (i + 1 >= arguments.size()) {
                result.error = std::string(argument) + " needs a value";
                return result;
            }
            // The option and its value are added side by side, since Qt reads them as a pair. The
            // value itself is not checked here.
            options.qtArguments.emplace_back(argument);
            options.qtArguments.push_back(arguments[++i]);
        } else if (isOneOf(argument, qtFlags)) {
            options.qtArguments.emplace_back(argument);
        } else {
            result.error = argument.starts_with("-") ? "unknown option \"" + std::string(argument) + "\""
                                                     : "unexpected argument \"" + std::string(argument) + "\"";
            return result;
        }
    }
    return result;
}

// The help text is laid out as it prints.
// clang-format off
std::string usageText(const std::string& programName)
{
    // Only the largest scale is filled in from the code. The rest is written by hand and has to
    // follow parseCommandLine; -h and the Qt options are accepted without being listed.
    return "Usage: " + programName + " [options]\n"
           "Plays 447 447  Vindelkast.\n"
           "\n"
           "Options:\n"
           "  --fullscreen   start in full screen\n"
           "  --scale N      show the window N times its size (1 to " + std::to_string(maximumScale) + ";\n"
           "                 without it, the size of the last run, or the largest that\n"
           "                 fits the screen when that no longer does)\n"
           "  --nosound      play without sound\n"
           "  --seed N       seed the first game from clock reading N (milliseconds), as\n"
           "                 vindelkast-sim --seed does, so that a key script plays the\n"
           "                 same layout\n"
           "  --record FILE  write each game played to FILE as a key script for\n"
           "                 vindelkast-sim --input; later games go beside it, numbered\n"
           "                 before the extension (demo.txt, demo-2.txt, demo-3.txt, ...)\n"
           "  --playdemo FILE  play back a game recorded with --record\n"
           "  --help         show this text and exit\n"
           "  --version      show the version and exit\n"
           "  --measure-latency\n"
           "                 print on stderr, for each key press, the time until the\n"
           "                 first picture that shows its effect is on the screen\n"
           "\n"
           "In the game: the arrow keys walk (left and right choose the helper on the\n"
           "title screen), space hits the box in front and starts, an arrow held toward\n"
           "a box and then space pushes it, Return starts, F1 starts a new game, P\n"
           "pauses and goes on, M mutes the sound, F10 opens the menu. F11, the\n"
           "maximise box or a double-click on the caption or the picture switches full\n"
           "screen on and off; Escape leaves it.\n";
}
// clang-format on

} // namespace vk
