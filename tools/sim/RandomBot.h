// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A restless player: arrows and fire most of the time, start now and then,
// a new game rarely. Its own generator, so a bot seed replays the same run.

#include "core/demo/HeldKeys.h"
#include "core/world/Random.h"

#include <cstdint>

namespace vk::sim {

class RandomBot {
public:
    explicit RandomBot(std::uint32_t seed) : random(seed) {}

    // The keys to hold at the next tick.
    demo::KeyMask nextKeys();

private:
    bool chance(std::int32_t inThousand) { return random.below(1000) < inThousand; }

    Random random;
    demo::KeyMask arrow = 0;
    bool fire = false;
    bool start = false;
    bool newGame = false;
};

} // namespace vk::sim
