// SPDX-License-Identifier: GPL-3.0-or-later
// Unpacking and blit against memcpy of the same bytes, timed in the same
// benchmark: the vs_memcpy counter is how many times a memcpy of the output
// bytes each one takes. Unpacking and its memcpy take turns in every
// iteration, so that a busy machine slows both alike. The goal for
// unpacking, of the synthetic container and of the game's own, is at most
// 25 times the memcpy (hand-written decoders of such run-length formats
// reach 25 to 30). The memcpy benchmarks print the yardsticks' own rates.

#include "core/graphics/ByteReader.h"
#include "core/graphics/ImageSet.h"
#include "core/graphics/PackedImageWriter.h"
#include "core/graphics/Screen.h"

#include "benchmarks/Yardstick.h"
#include "resources/EmbeddedResources.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A background with the texture of a drawn picture: horizontal stretches of
// 1 to 12 equal pixels, so that literals and runs both occur, and no 236.
vk::FramePixels background()
{
    std::mt19937 random(447447);
    vk::FramePixels frame{320, 400, {}};
    while (frame.pixels.size() < 320u * 400u) {
        const auto value = static_cast<std::uint8_t>(random() % 236);
        const std::size_t length = 1 + random() % 12;
        for (std::size_t k = 0; k < length && frame.pixels.size() < 320u * 400u; ++k)
            frame.pixels.push_back(value);
    }
    return frame;
}

// A 32 x 32 figure: a transparent border around a filled, shaded disc.
vk::FramePixels sprite(int seed)
{
    vk::FramePixels frame{32, 32, Bytes(32 * 32, vk::transparentIndex)};
    for (int r = 0; r < 32; ++r) {
        for (int c = 0; c < 32; ++c) {
            const int dx = c - 16;
            const int dy = r - 16;
            if (dx * dx + dy * dy < 14 * 14)
                frame.pixels[static_cast<std::size_t>(r * 32 + c)] =
                    static_cast<std::uint8_t>((seed * 31 + (r / 3) * 7 + c / 4) % 200);
        }
    }
    return frame;
}

struct Content {
    std::vector<vk::FramePixels> frames;
    Bytes packed;
    std::size_t pixelBytes = 0;
};

const Content& content()
{
    static const Content c = [] {
        Content made;
        made.frames.push_back(background());
        for (int k = 0; k < 8; ++k)
            made.frames.push_back(sprite(k));
        made.packed = vk::packContainer(made.frames);
        for (const auto& f : made.frames)
            made.pixelBytes += f.pixels.size();
        return made;
    }();
    return c;
}

double memcpySeconds(std::size_t bytes)
{
    vk::bench::AlignedCopy copy(bytes);
    return vk::bench::secondsPerCall(copy);
}

// One memcpy of `bytes` bytes between buffers of its own, warm as the
// unpacker's source and output are.
using MemcpyOf = vk::bench::AlignedCopy;

void unpackContainer(const std::uint8_t* bytes, std::size_t size)
{
    vk::ByteReader reader;
    reader.openBytes(bytes, static_cast<std::uint32_t>(size));
    const std::uint16_t count = reader.readU16BE();
    for (std::uint16_t k = 0; k < count; ++k) {
        vk::Frame frame;
        frame.readRecord(reader);
        benchmark::DoNotOptimize(frame.pixels);
    }
}

void BM_UnpackContainer(benchmark::State& state)
{
    const Content& c = content();
    vk::bench::alternate(
        state, "memcpy", [&] { unpackContainer(c.packed.data(), c.packed.size()); }, MemcpyOf(c.pixelBytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.pixelBytes));
}
BENCHMARK(BM_UnpackContainer)->UseManualTime();

// The yardstick: one memcpy of the same number of bytes per iteration.
void copyBytes(benchmark::State& state, std::size_t bytes)
{
    vk::bench::AlignedCopy copy(bytes);
    for (auto _ : state)
        copy();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The game's own pictures: the play screen's container (a 320 x 400
// background, portraits, caption) and a character's eight sprites; and all
// eleven, as every new game reads them.
struct GameContent {
    std::vector<vk::ResourceBytes> containers;
    std::size_t pixelBytes = 0;
};

GameContent gameContent(std::initializer_list<int> ids)
{
    GameContent made;
    for (int id : ids) {
        const auto bytes = vk::embeddedResourceSource().find(vk::ResourceKind::PackedImage, id);
        if (!bytes)
            continue;
        made.containers.push_back(*bytes);
        vk::ByteReader reader;
        reader.openBytes(bytes->data(), static_cast<std::uint32_t>(bytes->size()));
        const std::uint16_t count = reader.readU16BE();
        for (std::uint16_t k = 0; k < count; ++k) {
            vk::Frame frame;
            frame.readRecord(reader);
            made.pixelBytes += static_cast<std::size_t>(frame.pixelCount);
        }
    }
    return made;
}

const GameContent& gameContent()
{
    static const GameContent c = gameContent({263, 257});
    return c;
}

const GameContent& everyGameContainer()
{
    static const GameContent c = gameContent({246, 256, 257, 258, 259, 260, 261, 262, 263, 264, 265});
    return c;
}

void unpackGameContainers(benchmark::State& state, const GameContent& c)
{
    if (c.containers.empty()) {
        state.SkipWithError("the game's pictures are not embedded");
        return;
    }
    vk::bench::alternate(
        state, "memcpy",
        [&] {
            for (const vk::ResourceBytes& bytes : c.containers)
                unpackContainer(bytes.data(), bytes.size());
        },
        MemcpyOf(c.pixelBytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.pixelBytes));
}

void BM_UnpackGameContainers(benchmark::State& state) { unpackGameContainers(state, gameContent()); }
BENCHMARK(BM_UnpackGameContainers)->UseManualTime();

void BM_UnpackEveryGameContainer(benchmark::State& state) { unpackGameContainers(state, everyGameContainer()); }
BENCHMARK(BM_UnpackEveryGameContainer)->UseManualTime();

void BM_MemcpyGameContainerBytes(benchmark::State& state) { copyBytes(state, gameContent().pixelBytes); }
BENCHMARK(BM_MemcpyGameContainerBytes);

void BM_MemcpyUnpackBytes(benchmark::State& state) { copyBytes(state, content().pixelBytes); }
BENCHMARK(BM_MemcpyUnpackBytes);

std::unique_ptr<vk::Frame> toFrame(const vk::FramePixels& pixels)
{
    auto frame = std::make_unique<vk::Frame>();
    frame->assignPixels(pixels.width, pixels.height, pixels.pixels.data());
    return frame;
}

void BM_BlitOpaqueFullScreen(benchmark::State& state)
{
    vk::Screen screen;
    const auto frame = toFrame(content().frames[0]);
    const vk::bench::LoopTimer timer;
    for (auto _ : state) {
        screen.blit(*frame, 0, 0);
        benchmark::ClobberMemory();
    }
    timer.report(state, "memcpy", memcpySeconds(320 * 400));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 320 * 400));
}
BENCHMARK(BM_BlitOpaqueFullScreen);

void BM_MemcpyFullScreen(benchmark::State& state) { copyBytes(state, 320 * 400); }
BENCHMARK(BM_MemcpyFullScreen);

// One play screen's worth of figures: 40 transparent 32 x 32 frames, some
// of them clipped at the edges.
void BM_BlitTransparentSprites(benchmark::State& state)
{
    vk::Screen screen;
    const auto frame = toFrame(content().frames[1]);
    for (auto _ : state) {
        for (int k = 0; k < 40; ++k)
            screen.blit(*frame, (k * 37) % 340 - 10, (k * 53) % 340 - 10);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 40 * 32 * 32));
}
BENCHMARK(BM_BlitTransparentSprites);

void BM_MemcpySpriteRows(benchmark::State& state)
{
    // The same bytes as the sprites, copied row by row as a blit must.
    const Bytes from(32 * 32, 1);
    Bytes to(320 * 400);
    for (auto _ : state) {
        for (int k = 0; k < 40; ++k) {
            std::uint8_t* target = to.data() + ((k * 53) % 360) * 320 + (k * 37) % 280;
            for (int r = 0; r < 32; ++r)
                std::memcpy(target + r * 320, from.data() + r * 32, 32);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 40 * 32 * 32));
}
BENCHMARK(BM_MemcpySpriteRows);

} // namespace
