// SPDX-License-Identifier: GPL-3.0-or-later
// vindelkast-sim: the real game core run headless, for tests, demos, bots
// and benchmarks.

#include "tools/sim/SimOptions.h"
#include "tools/sim/Simulation.h"
#include "tools/sim/StopSignals.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv)
{
    std::string error;
    const std::optional<vk::sim::SimOptions> options = vk::sim::parseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "vindelkast-sim: " << error << "\n\n" << vk::sim::usageText();
        return 2;
    }
    if (options->help) {
        std::cout << vk::sim::usageText();
        return 0;
    }
    const int status = vk::sim::runSimulation(*options, std::cerr);
    // Its outputs cleared away, the run ends as the signal asked.
    std::cerr.flush();
    vk::sim::endBySignal(vk::sim::StopSignals::received());
    return status;
}
