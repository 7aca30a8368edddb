// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of one game being recorded, in the key-script format that the
// headless runner replays tick for tick: the clock reading the game was
// built at, a line where the keys change, the holds, and the runs of ticks
// that ran undrawn. The window's recorder writes it out when a game ends;
// the browser's page takes it whenever the player asks for the game so far.

#include "core/demo/HeldKeys.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vk::demo {

class ScriptWriter {
public:
    // `where` names the program in the script's first comment ("in the
    // window").
    explicit ScriptWriter(std::string where) : origin(std::move(where)) {}

    // A new game built at this clock reading; whatever came before is gone.
    void begin(std::uint32_t seed);
    // No game is recorded until the next begin.
    void end();
    bool isRecording() const { return seed.has_value(); }

    // A tick has run with these keys, drawn or not.
    void tickRan(KeyMask keys, bool drawn);
    // After the last tick, the game stands still for `ticks` ticks.
    void held(std::uint32_t ticks);

    // The whole script of the game so far; empty when none is recorded.
    std::string text() const;
    // The bytes its lines hold so far, without the few of its head.
    std::size_t size() const { return lines.size(); }

private:
    std::string lateLine(std::uint64_t last) const;

    std::string origin;
    std::optional<std::uint32_t> seed;
    std::string lines;
    std::uint64_t ticks = 0;
    std::optional<KeyMask> lastWritten;
    std::uint64_t lastLineTick = 0;
    // The first tick of the undrawn run in progress.
    std::optional<std::uint64_t> lateFrom;
};

} // namespace vk::demo
