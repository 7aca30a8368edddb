// SPDX-License-Identifier: GPL-3.0-or-later
// A recording as a portal receives it: parsed, then replayed to its end
// with a small budget, so that any script either is refused or plays
// within its bounds, and a verdict is always given.
#include "core/demo/RunReplay.h"

#include "resources/EmbeddedResources.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {
// Enough for the game to start, play a while and draw, and few enough
// that every input runs in a few milliseconds.
constexpr std::uint64_t fuzzBudget = 400;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    auto script = vk::demo::InputScript::parse(in, error);
    if (!script)
        return 0;
    const vk::demo::ReplayOutcome outcome = vk::demo::replayRun(*script, vk::embeddedResourceSource(), fuzzBudget);
    if (outcome.ticks > fuzzBudget)
        __builtin_trap();
    const vk::demo::RunJudgement judgement = vk::demo::judgeRun(outcome, {outcome.score, outcome.gamePlayTime});
    if (outcome.end == vk::demo::ReplayEnd::gameOver && !judgement.verified)
        __builtin_trap();
    return 0;
}
