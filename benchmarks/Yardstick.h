// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A yardstick timed inside the benchmark that is measured against it, so
// that one run prints the ratio beside the figure, and a busy machine slows
// both alike: `vs_<name>` is the measure's time per iteration over the
// yardstick's time per call.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vk::bench {

using Seconds = std::chrono::duration<double>;

// Bytes on a cache line's start, as memcpy is usually measured: a heap
// vector may start anywhere on a line, and a source 48 bytes off one made
// the copy half as slow again, flattering every ratio against it.
class AlignedBytes {
public:
    static constexpr std::size_t alignment = 64;

    explicit AlignedBytes(std::size_t size, std::uint8_t value = 0)
        : bytes(static_cast<std::uint8_t*>(::operator new (size == 0 ? 1 : size, std::align_val_t{alignment}))),
          count(size)
    {
        std::memset(bytes.get(), value, size);
    }

    std::uint8_t* data() { return bytes.get(); }
    const std::uint8_t* data() const { return bytes.get(); }
    std::size_t size() const { return count; }

private:
    struct Free {
        void operator()(std::uint8_t* p) const { ::operator delete (p, std::align_val_t{alignment}); }
    };
    std::unique_ptr<std::uint8_t, Free> bytes;
    std::size_t count;
};

// The yardstick of most measures here: one memcpy of `size` bytes between
// two aligned buffers of its own.
class AlignedCopy {
public:
    explicit AlignedCopy(std::size_t size) : from(size, 1), to(size) {}
    void operator()()
    {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    std::size_t size() const { return from.size(); }

private:
    AlignedBytes from;
    AlignedBytes to;
};

// The median time of one call of f, over several batches of enough calls to
// last about a millisecond each.
template <class F>
double secondsPerCall(F&& f)
{
    using Clock = std::chrono::steady_clock;
    int calls = 1;
    for (;;) {
        const auto start = Clock::now();
        for (int k = 0; k < calls; ++k)
            f();
        if (Clock::now() - start > std::chrono::microseconds(1000) || calls >= (1 << 24))
            break;
        calls *= 2;
    }
    std::array<double, 9> batches{};
    for (double& b : batches) {
        const auto start = Clock::now();
        for (int k = 0; k < calls; ++k)
            f();
        b = Seconds(Clock::now() - start).count() / calls;
    }
    std::nth_element(batches.begin(), batches.begin() + batches.size() / 2, batches.end());
    return batches[batches.size() / 2];
}

// The yardstick of the key-script readers: a median call's time to split
// the same text into lines and count them.
inline double secondsToCountLines(const std::string& text)
{
    return secondsPerCall([&text] {
        std::istringstream in(text);
        std::size_t lines = 0;
        for (std::string line; std::getline(in, line);)
            ++lines;
        benchmark::DoNotOptimize(lines);
    });
}

// Times the benchmark's own loop: construct before it, call report after.
class LoopTimer {
public:
    LoopTimer() : start(std::chrono::steady_clock::now()) {}
    // Puts vs_<name> = (loop time per iteration) / yardstickSeconds into the
    // state's counters.
    void report(benchmark::State& state, const std::string& name, double yardstickSeconds) const
    {
        const double loop = Seconds(std::chrono::steady_clock::now() - start).count();
        const double perIteration = state.iterations() > 0 ? loop / static_cast<double>(state.iterations()) : 0.0;
        state.counters["vs_" + name] = yardstickSeconds > 0.0 ? perIteration / yardstickSeconds : 0.0;
    }

private:
    std::chrono::steady_clock::time_point start;
};

// The measure and its yardstick timed by turns, one straight after the
// other in every iteration, so that both meet the same load on a busy
// machine, where a yardstick timed once after the loop may meet another.
// The benchmark's time is the measure's alone (register it with
// UseManualTime); vs_<name> is the median measure over the median
// yardstick, and <name>_us the yardstick's median in microseconds.
// `prepare`, called untimed before each measure, sets up what it works on.
template <class Prepare, class Measure, class Yardstick>
void alternate(benchmark::State& state, const std::string& name, Prepare&& prepare, Measure&& measure,
               Yardstick&& yardstick)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> measures;
    std::vector<double> yardsticks;
    for (auto _ : state) {
        prepare();
        const auto start = Clock::now();
        measure();
        const auto middle = Clock::now();
        // Timed on its second call, when the first has brought its bytes
        // back into the cache the measure used: never a cold yardstick.
        yardstick();
        const auto warm = Clock::now();
        yardstick();
        const auto end = Clock::now();
        const double seconds = Seconds(middle - start).count();
        state.SetIterationTime(seconds);
        measures.push_back(seconds);
        yardsticks.push_back(Seconds(end - warm).count());
    }
    const auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    if (!measures.empty()) {
        const double y = median(yardsticks);
        state.counters["vs_" + name] = median(measures) / y;
        state.counters[name + "_us"] = y * 1e6;
    }
}

template <class Measure, class Yardstick>
void alternate(benchmark::State& state, const std::string& name, Measure&& measure, Yardstick&& yardstick)
{
    alternate(
        state, name, [] {}, std::forward<Measure>(measure), std::forward<Yardstick>(yardstick));
}

} // namespace vk::bench
