// SPDX-License-Identifier: GPL-3.0-or-later
// One tick's update, collision and step passes, and one draw pass, over a
// scene as full as the largest level makes it: the board, the player, 30
// ghosts, sliding boxes, the six digits, cherries and box remnants, with the
// score and tries displays. Engine classes stand in for the game's objects.

#include "core/engine/Actor.h"
#include "core/engine/NumberDisplay.h"
#include "core/engine/Scene.h"
#include "core/engine/TileMap.h"
#include "core/graphics/Frame.h"
#include "core/graphics/ImageSet.h"
#include "core/redraw/RecordedScreen.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace vk;

// A frame with a transparent border, as the game's sprites have.
std::unique_ptr<Frame> spriteFrame(std::int32_t width, std::int32_t height, std::uint8_t colour)
{
    auto frame = std::make_unique<Frame>();
    frame->resize(width, height);
    for (std::int32_t r = 0; r < height; ++r) {
        for (std::int32_t c = 0; c < width; ++c) {
            // The border is three pixels wide on each side, so a 32 x 32 frame keeps a filled
            // square of 26 x 26 (rows and columns 3 to 28) and a 16 x 16 one keeps 10 x 10.
            const bool edge = r < 3 || c < 3 || r >= height - 3 || c >= width - 3;
            frame->pixels[r * width + c] = edge ? transparentIndex : colour;
        }
    }
    // The pixels are written straight into the buffer, so the flag is set by hand, and the box is
    // computed only once they are all in place.
    frame->hasTransparent = true;
    frame->computeBox();
    return frame;
}

std::unique_ptr<ImageSet> spriteSet(std::int32_t count, std::int32_t size, std::uint8_t colour)
{
    auto set = std::make_unique<ImageSet>();
    for (std::int32_t k = 0; k < count; ++k) {
        // Each frame gets a colour of its own: eight frames from 40 use 40 to 47.
        set->add(spriteFrame(size, size, static_cast<std::uint8_t>(colour + k)));
    }
    return set;
}

// Walks back and forth across the board, like a ghost between two boxes.
class Walker final : public Actor {
public:
    using Actor::Actor;
    // The base update runs first, then the position is tested. The limits are strict: a walker
    // placed at exactly 16 or 304 keeps its direction, while one at 305 is turned. The axes are
    // tested separately, so a walker outside on both turns on both.
    void update() override
    {
        Actor::update();
        if (ix < 16 || ix > 304) {
            velocityX = -velocityX;
        }
        if (iy < 16 || iy > 304) {
            velocityY = -velocityY;
        }
    }
};

// Builds the whole scene once in its constructor. The benchmarks then drive it through tick() and
// draw(), which can be timed apart or together because neither calls the other.
class FullScene {
public:
    FullScene()
    {
        scene.drawSurface = &screen;
        // Tiles: a transparent floor, a box, a cracked and an opened box.
        auto floor = std::make_unique<Frame>();
        floor->resize(32, 32);
        std::memset(floor->pixels, transparentIndex, 32 * 32);
        floor->hasTransparent = true;
        floor->computeBox();
        tiles.add(std::move(floor));
        tiles.add(spriteFrame(32, 32, 20));
        tiles.add(spriteFrame(32, 32, 21));
        tiles.add(spriteFrame(32, 32, 22));

        // The numbers are the groups given to addWalker below: 15 the player, 1 ghosts, 2 sliding
        // boxes, 4 cherries, 9 digits. The remnants are in group 0, which no pair names.
        scene.enablePair(1, 15);
        scene.enablePair(4, 15);
        scene.enablePair(9, 15);
        scene.enablePair(1, 2);

        auto board = std::make_unique<TileMap>();
        board->resize(10, 10);
        board->setTiles(&tiles);
        board->setViewSize(320, 320);
        board->setPosition(0.0f, 0.0f, 200.0f);
        for (std::int32_t k = 0; k < 40; ++k) {
            // Even k places tile 1 and odd k tile 2, so k = 1 puts tile 2 at (7, 3).
            board->setCell((k * 7) % 10, (k * 3) % 10, 1 + k % 2);
        }
        scene.add(std::move(board));

        addWalker(playerSet.get(), 15, 176.0f, 176.0f, 1.0f, 0.0f, 50.0f);
        for (std::int32_t k = 0; k < 30; ++k) {
            // The integer division comes first, so k / 10 * 3 is 0, 3 or 6 and the ghosts start in
            // rows at y = 16, 112 and 208, ten to a row. Even ones walk sideways, odd ones up and
            // down.
            addWalker(ghostSet.get(), 1, 16.0f + 32.0f * static_cast<float>(k % 10),
                      16.0f + 32.0f * static_cast<float>(k / 10 * 3), k % 2 == 0 ? 1.0f : 0.0f,
                      k % 2 == 0 ? 0.0f : 1.0f, 60.0f);
        }
        for (std::int32_t k = 0; k < 3; ++k) {
            addWalker(boxSet.get(), 2, 48.0f + 96.0f * static_cast<float>(k), 240.0f, 4.0f, 0.0f, 70.0f);
        }
        for (std::int32_t k = 0; k < 6; ++k) {
            addWalker(digitSet.get(), 9, 16.0f + 48.0f * static_cast<float>(k), 112.0f, 0.0f, 0.0f, 80.0f);
        }
        for (std::int32_t k = 0; k < 4; ++k) {
            addWalker(cherrySet.get(), 4, 80.0f + 64.0f * static_cast<float>(k), 208.0f, 0.0f, 0.0f, 80.0f);
        }
        for (std::int32_t k = 0; k < 10; ++k) {
            addWalker(boxSet.get(), 0, 16.0f + 32.0f * static_cast<float>(k), 304.0f, 0.0f, 0.0f, 190.0f);
        }

        score.alignment = NumberDisplay::alignEnd;
        score.spacing = 1;
        score.setPosition(210.0f, 331.0f);
        score.set(123457);
        tries.alignment = NumberDisplay::alignEnd;
        tries.spacing = -10;
        tries.setPosition(295.0f, 363.0f);
        tries.set(4);
    }
    ~FullScene() = default;
    // Not copyable: the scene and both displays hold the address of this object's own screen, and
    // a copy would keep drawing to the first one's.
    FullScene(const FullScene&) = delete;
    FullScene& operator=(const FullScene&) = delete;

    // Walker::update may reverse a velocity in the first pass, so the turn is made before the
    // collision and step passes of the same tick.
    void tick()
    {
        scene.objects.updateAll();
        scene.collisionPass();
        scene.objects.stepAll();
    }

    void draw()
    {
        scene.objects.drawAll();
        // The displays are not among the scene's objects, so they need calls of their own.
        score.draw();
        tries.draw();
    }

    RecordedScreen screen;
    Scene scene;

private:
    // The walker gets a plain pointer, as the image set stays owned by this class, while the scene
    // takes over the walker itself. Even those with zero velocity are set animating.
    void addWalker(ImageSet* set, std::int32_t groupNumber, float px, float py, float vx, float vy, float depth)
    {
        auto actor = std::make_unique<Walker>(set);
        actor->group = groupNumber;
        actor->setPosition(px, py, depth);
        actor->velocityX = vx;
        actor->velocityY = vy;
        actor->setAnimating(true);
        actor->setFrameDelay(2);
        scene.add(std::move(actor));
    }

    ImageSet tiles;
    // The sets are made by member initializers, so they are ready when the constructor's body
    // hands them out.
    std::unique_ptr<ImageSet> playerSet = spriteSet(8, 32, 40);
    std::unique_ptr<ImageSet> ghostSet = spriteSet(4, 32, 60);
    std::unique_ptr<ImageSet> boxSet = spriteSet(1, 32, 80);
    std::unique_ptr<ImageSet> digitSet = spriteSet(6, 24, 90);
    std::unique_ptr<ImageSet> cherrySet = spriteSet(2, 24, 100);
    std::unique_ptr<ImageSet> numberDigits = spriteSet(10, 16, 110);
    // Must stay declared after numberDigits and screen, whose addresses the initializers take.
    NumberDisplay score{numberDigits.get(), &screen};
    NumberDisplay tries{numberDigits.get(), &screen};
};

void BM_UpdateCollideStep(benchmark::State& state)
{
    // Built outside the timed loop. The walkers carry on from one iteration to the next, so the
    // positions vary during the run.
    FullScene full;
    for (auto _ : state) {
        full.tick();
        benchmark::ClobberMemory();
    }
    // The scene was given 55 objects: the board and 54 walkers (1 + 30 + 3 + 6 + 4 + 10).
    state.counters["objects"] = static_cast<double>(full.scene.objects.count());
}
BENCHMARK(BM_UpdateCollideStep)->Unit(benchmark::kMicrosecond);

void BM_DrawPass(benchmark::State& state)
{
    FullScene full;
    // No tick runs here, so the objects stay at their starting places throughout.
    for (auto _ : state) {
        full.draw();
        // Makes the pixel buffer visible to the optimizer's barrier, so that the drawing cannot be
        // dropped as unused.
        benchmark::DoNotOptimize(full.screen.pixels);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawPass)->Unit(benchmark::kMicrosecond);

void BM_WholeTick(benchmark::State& state)
{
    FullScene full;
    for (auto _ : state) {
        full.tick();
        full.draw();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WholeTick)->Unit(benchmark::kMicrosecond);

} // namespace

// Defines main, so this cannot be linked into one program with minimal_window.cpp or
// portal_load.cpp, which have their own.
BENCHMARK_MAIN();
