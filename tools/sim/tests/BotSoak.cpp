// A long game of the random bot with the memory of the process sampled as it
// runs: after a warm-up, while allocators and (under AddressSanitizer) the
// quarantine of freed blocks settle, the resident size must stay within one
// megabyte. A leak of a few bytes a tick shows over millions of ticks.
//
//   vk_sim_soak [TICKS]     (default 20 000 000)
//
// Registered with CTest, under the label "soak", only when the build is
// configured with -DVK_SOAK=ON: it runs for a long time, longest in the
// sanitizer build it is meant for.

#include "sim/Simulation.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

constexpr long allowedGrowthKb = 1024;
// The first fifth of the samples is the warm-up.
constexpr std::size_t warmUpShare = 5;

long residentKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

int main(int argc, char** argv)
{
    vk::sim::SimOptions options;
    options.seed = 7;
    options.randomBot = true;
    options.botSeed = 11;
    options.ticks = argc > 1 ? std::stoull(argv[1]) : 20'000'000;

    std::atomic<bool> done = false;
    int status = 0;
    std::ostringstream errors;
    const auto start = std::chrono::steady_clock::now();
    std::thread game([&] {
        status = vk::sim::runSimulation(options, errors);
        done = true;
    });
    std::vector<long> samples;
    while (!done) {
        samples.push_back(residentKb());
        for (int k = 0; k < 20 && !done; ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    game.join();
    samples.push_back(residentKb());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (status != 0) {
        std::fprintf(stderr, "soak: the run failed: %s", errors.str().c_str());
        return 1;
    }
    const std::size_t settled = std::max<std::size_t>(1, samples.size() / warmUpShare);
    const auto [low, high] = std::minmax_element(samples.begin() + static_cast<std::ptrdiff_t>(settled), samples.end());
    const long spread = *high - *low;
    std::printf("soak: %llu ticks in %.0f s (%.0f ticks/s); %zu samples of the resident size, the first %zu "
                "the warm-up\n",
                static_cast<unsigned long long>(*options.ticks), seconds,
                static_cast<double>(*options.ticks) / seconds, samples.size(), settled);
    std::printf("soak: resident size %ld KB at the start, %ld to %ld KB after the warm-up: a spread of %ld KB "
                "(allowed: %ld KB)\n",
                samples.front(), *low, *high, spread, allowedGrowthKb);
    return spread <= allowedGrowthKb ? 0 : 1;
}
