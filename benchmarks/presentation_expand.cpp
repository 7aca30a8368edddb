// SPDX-License-Identifier: GPL-3.0-or-later
// One frame's presentation: 320 x 400 palette indices expanded into 32-bit
// colours at a whole scale (goal: under 1.5 ms at scale 3), and a memcpy of
// the same output bytes as the floor it is measured against.

#include "platform/qt/Presentation.h"

#include "benchmarks/Yardstick.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int width = 320;
constexpr int height = 400;

// Neighbours in a row differ by 7 modulo 236, and i / width shifts each row one further. Indices
// stay within 0 to 235: pixel 34 gives 238 % 236 = 2.
std::vector<std::uint8_t> picture()
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>((i * 7 + i / width) % 236);
    return pixels;
}

void expand(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    const auto pixels = picture();
    const vk::ColourTable colours = vk::colourTable(vk::Palette());
    const std::size_t stride = static_cast<std::size_t>(width) * scale;
    // The stride counts colours, not bytes: at scale 3 it is 960, and the buffer holds 960 * 1200
    // = 1,152,000 of them. Allocating here keeps that cost out of the timing.
    std::vector<std::uint32_t> screen(stride * height * scale);
    for (auto _ : state) {
        vk::expandPicture(pixels.data(), width, height, colours, screen.data(), stride, scale);
        // Makes the written colours count as used, so the compiler cannot drop the work.
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(screen.size() * 4));
}
BENCHMARK(expand)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

void copySameBytes(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    const std::size_t bytes = static_cast<std::size_t>(width) * height * scale * scale * 4;
    vk::bench::AlignedCopy copy(bytes);
    for (auto _ : state)
        copy();
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(copySameBytes)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

void colourTableRebuild(benchmark::State& state)
{
    // Built outside the loop, so only the conversion is timed.
    vk::Palette palette;
    for (auto _ : state)
        benchmark::DoNotOptimize(vk::colourTable(palette));
}
BENCHMARK(colourTableRebuild);

} // namespace
