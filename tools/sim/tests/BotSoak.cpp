// SPDX-License-Identifier: GPL-3.0-or-later
// A long game of the random bot with the memory of the process sampled as it
// runs: after a warm-up, while the allocator settles, the heap in use must
// stay within one megabyte. A leak of a few bytes a tick shows over millions
// of ticks. The heap in use is what the allocator has handed out and not got
// back: under AddressSanitizer its own count, which leaves out the
// quarantine of freed blocks that makes the resident size wander by
// megabytes; else glibc's main arena, which is why the game runs on the main
// thread. The resident size is shown beside it.
//
// Flat means: the lowest and the highest heap of the last tenth of the
// samples lie within one megabyte of those of the first tenth after the
// warm-up. The heap swings within a window by the size of a World, which a
// new game builds before the old one goes; only a trend counts.
//
//   vk_sim_soak [TICKS]     (default 20 000 000)
//
// Registered with CTest, under the label "soak", only when the build is
// configured with -DVK_SOAK=ON: it runs for a long time, longest in the
// sanitizer build it is meant for.

#include "tools/sim/Simulation.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VK_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VK_SOAK_ASAN 1
#endif
#endif
#ifdef VK_SOAK_ASAN
// AddressSanitizer's count of the bytes handed out and not freed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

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

long heapInUseKb()
{
#ifdef VK_SOAK_ASAN
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#endif
}

struct Sample {
    long heapKb = 0;
    long residentKb = 0;
};

Sample sample() { return {heapInUseKb(), residentKb()}; }

} // namespace

int main(int argc, char** argv)
{
    vk::sim::SimOptions options;
    options.seed = 7;
    options.randomBot = true;
    options.botSeed = 11;
    options.ticks = argc > 1 ? std::stoull(argv[1]) : 20'000'000;

    std::atomic<bool> done = false;
    std::vector<Sample> samples;
    const auto start = std::chrono::steady_clock::now();
    std::thread sampler([&] {
        while (!done) {
            samples.push_back(sample());
            for (int k = 0; k < 10 && !done; ++k)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    std::ostringstream errors;
    const int status = vk::sim::runSimulation(options, errors);
    done = true;
    sampler.join();
    samples.push_back(sample());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (status != 0) {
        std::fprintf(stderr, "soak: the run failed: %s", errors.str().c_str());
        return 1;
    }
    const std::size_t settled = std::max<std::size_t>(1, samples.size() / warmUpShare);
    const auto byHeap = [](const Sample& a, const Sample& b) { return a.heapKb < b.heapKb; };
    const auto byResident = [](const Sample& a, const Sample& b) { return a.residentKb < b.residentKb; };
    const std::size_t window = std::max<std::size_t>(1, samples.size() / 10);
    const auto first = samples.begin() + static_cast<std::ptrdiff_t>(settled);
    const auto last = samples.end() - static_cast<std::ptrdiff_t>(window);
    const auto [firstLow, firstHigh] = std::minmax_element(first, first + static_cast<std::ptrdiff_t>(window), byHeap);
    const auto [lastLow, lastHigh] = std::minmax_element(last, samples.end(), byHeap);
    const auto [low, high] = std::minmax_element(first, samples.end(), byHeap);
    const auto [lowResident, highResident] = std::minmax_element(first, samples.end(), byResident);
    const long growth =
        std::max(std::labs(lastLow->heapKb - firstLow->heapKb), std::labs(lastHigh->heapKb - firstHigh->heapKb));
    std::printf("soak: %llu ticks in %.0f s (%.0f ticks/s); %zu samples, the first %zu the warm-up\n",
                static_cast<unsigned long long>(*options.ticks), seconds, static_cast<double>(*options.ticks) / seconds,
                samples.size(), settled);
    std::printf("soak: heap in use after the warm-up %ld to %ld KB; its first tenth %ld to %ld KB, its last "
                "%ld to %ld KB: moved by %ld KB (allowed: %ld KB)\n",
                low->heapKb, high->heapKb, firstLow->heapKb, firstHigh->heapKb, lastLow->heapKb, lastHigh->heapKb,
                growth, allowedGrowthKb);
    std::printf("soak: resident size %ld KB at the start, %ld to %ld KB after the warm-up\n",
                samples.front().residentKb, lowResident->residentKb, highResident->residentKb);
    return growth <= allowedGrowthKb ? 0 : 1;
}
