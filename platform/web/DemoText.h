// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game played on the page as a key script that the headless runner
// replays tick for tick, in the recorder's format (core/demo): its seed,
// the keys of each tick (a line only where they change), the holds after
// the page's forms, and the runs of ticks that ran undrawn. Unlike the
// recorder's files, the text of the game in progress can be had at any
// tick, for the page's download.

#include "core/demo/HeldKeys.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vk::web {

class DemoText {
public:
    void gameBuilt(std::uint32_t seed);
    void tickRan(demo::KeyMask keys, bool drawn);
    void held(std::uint32_t ticks);
    // The whole script of the current game so far; empty before any game.
    std::string text() const;

private:
    std::string lateLine(std::uint64_t last) const;

    std::optional<std::uint32_t> seed;
    std::string lines;
    std::uint64_t ticks = 0;
    std::optional<demo::KeyMask> lastWritten;
    std::uint64_t lastLineTick = 0;
    // The first tick of the undrawn run in progress.
    std::optional<std::uint64_t> lateFrom;
};

} // namespace vk::web
