// SPDX-License-Identifier: GPL-3.0-or-later
// The key script, read and then played tick by tick as a replay plays it,
// and the command lines of the runner and of the program: the input is
// split into arguments at line ends.

#include "core/demo/InputScript.h"

#include "app/shell/CommandLine.h"

#include "tools/sim/SimOptions.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::istringstream in(text);
    std::string error;
    if (std::optional<vk::demo::InputScript> script = vk::demo::InputScript::parse(in, error)) {
        const std::uint64_t last = script->lastTick();
        if (last >= vk::demo::maxTicks || script->lateTicks().size() > vk::demo::maxLateRanges)
            std::abort();
        // Played as a replay plays it: every tick in order, a bounded
        // stretch of a long script, then a few ticks out of order.
        constexpr std::uint64_t played = 20'000;
        std::uint64_t previousLateEnd = 0;
        for (const vk::demo::TickRange& range : script->lateTicks()) {
            if (range.first > range.last || (previousLateEnd != 0 && range.first <= previousLateEnd))
                std::abort();
            previousLateEnd = range.last + 1;
        }
        for (std::uint64_t t = 0; t <= last && t < played; ++t) {
            const vk::demo::KeyMask keys = script->keysAt(t);
            if (keys > 0x7F)
                std::abort();
            (void)script->holdAfter(t);
            (void)script->drawnAt(t);
        }
        script->keysAt(last / 2);
        script->keysAt(last);
        script->keysAt(UINT64_MAX);
        (void)script->drawnAt(UINT64_MAX);
        (void)script->holdAfter(UINT64_MAX);
    }

    std::vector<std::string> arguments{"vindelkast-sim"};
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        arguments.push_back(line);
    std::vector<const char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    if (const auto options = vk::sim::parseOptions(static_cast<int>(arguments.size()), argv.data(), error)) {
        if (options->ticks && (*options->ticks == 0 || *options->ticks > vk::sim::maxTicks))
            std::abort();
    }

    const vk::CommandLineResult parsed =
        vk::parseCommandLine(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    if (parsed.error.empty() && (parsed.options.scale < 1 || parsed.options.scale > vk::maximumScale))
        std::abort();
    return 0;
}
