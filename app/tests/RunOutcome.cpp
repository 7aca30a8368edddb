// SPDX-License-Identifier: GPL-3.0-or-later
// vk_run_outcome: what a recorded game scored when replayed to its end,
// for the end-to-end tests that register it with a portal as the game
// would have.
//
// usage: vk_run_outcome DEMO
// Prints "SCORE GAME_TIME_MS" and exits 0 when the replay reached game
// over; 1 when it did not, 2 when the demo cannot be read.

#include "core/demo/RunReplay.h"

#include "resources/EmbeddedResources.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DEMO\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1]);
    std::string error = "cannot be read";
    auto script = in ? vk::demo::InputScript::parse(in, error) : std::nullopt;
    if (!script) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 2;
    }
    const vk::demo::ReplayOutcome outcome = vk::demo::replayRun(*script, vk::embeddedResourceSource());
    if (outcome.end != vk::demo::ReplayEnd::gameOver) {
        std::fprintf(stderr, "%s: the replay reached no game over\n", argv[1]);
        return 1;
    }
    std::printf("%d %u\n", outcome.score, outcome.gamePlayTime);
    return 0;
}
