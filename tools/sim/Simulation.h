// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headless run: the real Game and World on a virtual clock, fed by a key
// script or the random bot, traced tick by tick.

#include "tools/sim/SimOptions.h"

#include <iosfwd>

namespace vk::sim {

enum class Drawing {
    // The virtual clock is always ahead: every tick but the first is drawn.
    everyTickButFirst,
    // A clock that is always late, so no tick is drawn (for timing the
    // rules alone).
    never,
};

// The exit status of a run stopped by a signal, less the signal's number,
// as a shell reports a process that a signal ended.
constexpr int stoppedStatus = 128;

// Runs the options' game; messages go to `errors`. The result is the exit
// status: 0, 2 for an input or output file that cannot be used, or
// stoppedStatus plus the signal that stopped it (StopSignals).
int runSimulation(const SimOptions& options, std::ostream& errors, Drawing drawing = Drawing::everyTickButFirst);

} // namespace vk::sim
