// SPDX-License-Identifier: GPL-3.0-or-later
// vindelkast-sim: the real game core run headless, for tests, demos, bots
// and benchmarks.

#include "tools/sim/SimOptions.h"
#include "tools/sim/Simulation.h"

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
    return vk::sim::runSimulation(*options, std::cerr);
}
