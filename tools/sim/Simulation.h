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

// Runs the options' game; messages go to `errors`. The result is the exit
// status: 0, or 2 for an input or output file that cannot be used.
int runSimulation(const SimOptions& options, std::ostream& errors, Drawing drawing = Drawing::everyTickButFirst);

} // namespace vk::sim
