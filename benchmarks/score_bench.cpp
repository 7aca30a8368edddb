// SPDX-License-Identifier: GPL-3.0-or-later
// The checksum of the program's file, sent with every registration. The
// goal: at least five times the rate of the byte-at-a-time loop it replaces
// (the yardstick beside it); reading the same file in blocks, with nothing
// done to the bytes, shows what the file costs by itself. Compare the
// bytes_per_second columns.

#include "core/score/MachineFacts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// About the size of the game's program file.
constexpr std::size_t fileBytes = 8u << 20;

const std::string& sampleFile()
{
    static const std::string path = [] {
        const auto file =
            std::filesystem::temp_directory_path() / ("vk-bench-checksum-" + std::to_string(::getpid()) + ".bin");
        std::vector<char> bytes(fileBytes);
        std::mt19937 random(447447);
        for (char& b : bytes)
            b = static_cast<char>(random());
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::atexit([] { std::filesystem::remove(sampleFile()); });
        return file.string();
    }();
    return path;
}

void fileChecksum(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(vk::fileChecksum(sampleFile()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes));
}

// Yardstick: the same file read in the same blocks, nothing done with it.
void readInBlocks(benchmark::State& state)
{
    std::vector<unsigned char> block(256 * 1024);
    for (auto _ : state) {
        std::FILE* file = std::fopen(sampleFile().c_str(), "rb");
        std::size_t total = 0;
        while (const std::size_t got = std::fread(block.data(), 1, block.size(), file))
            total += got;
        std::fclose(file);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes));
}

// What the checksum replaces: one byte a call, as the form was first made.
void byteAtATime(benchmark::State& state)
{
    for (auto _ : state) {
        std::FILE* file = std::fopen(sampleFile().c_str(), "rb");
        std::uint32_t crcRegister = 0;
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
            crcRegister =
                vk::crcTableEntry(static_cast<std::uint8_t>((crcRegister ^ static_cast<unsigned>(c)) & 0xFFu)) ^
                (crcRegister >> 8);
        std::fclose(file);
        benchmark::DoNotOptimize(crcRegister);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes));
}

} // namespace

BENCHMARK(fileChecksum)->Unit(benchmark::kMillisecond);
BENCHMARK(readInBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(byteAtATime)->Unit(benchmark::kMillisecond);
