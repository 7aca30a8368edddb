// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/sim/RandomBot.h"

namespace vk::sim {

demo::KeyMask RandomBot::nextKeys()
{
    // Arrows change every few ticks, and mostly to another arrow.
    if (chance(150)) {
        const std::int32_t pick = random.below(6);
        static constexpr Key arrows[] = {Key::Right, Key::Down, Key::Left, Key::Up};
        arrow = pick < 4 ? demo::keyBit(arrows[pick]) : demo::KeyMask{0};
    }
    // Fire is tapped often, so that boxes get pushed and hit.
    fire = fire ? !chance(500) : chance(200);
    start = start ? !chance(700) : chance(8);
    newGame = newGame ? false : chance(1) && random.below(10) == 0;

    demo::KeyMask keys = arrow;
    if (fire)
        keys = static_cast<demo::KeyMask>(keys | demo::keyBit(Key::Space));
    if (start)
        keys = static_cast<demo::KeyMask>(keys | demo::keyBit(Key::Return));
    if (newGame)
        keys = static_cast<demo::KeyMask>(keys | demo::keyBit(Key::F1));
    return keys;
}

} // namespace vk::sim
