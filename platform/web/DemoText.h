// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game played on the page as a key script that the headless runner
// replays: its seed, the keys of each tick (a line only where they change),
// the holds after the login form, and which ticks ran late. Late ticks are
// "# late: TICK" comments, which today's runner reads past.

#include "core/demo/HeldKeys.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vk::web {

class DemoText {
public:
    void gameBuilt(std::uint32_t seed);
    void tickRan(demo::KeyMask keys, bool late);
    void held(std::uint32_t ticks);
    // The whole script of the current game so far; empty before any game.
    std::string text() const;

private:
    std::optional<std::uint32_t> seed;
    std::string lines;
    std::uint64_t ticks = 0;
    std::optional<demo::KeyMask> lastWritten;
    std::uint64_t lastLineTick = 0;
};

} // namespace vk::web
