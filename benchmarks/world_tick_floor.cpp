// SPDX-License-Identifier: GPL-3.0-or-later
// What a drawn tick of play cannot cost less than with the drawing as it
// is, over the same ticks as BM_DrawnPlayTick and beside the same memcpy
// yardstick, timed by turns:
//   part 0, the rules: the same game on a screen that drops its blits, as
//     a judged replay runs it (the drawing code still runs: it selects
//     frames, which the rules read);
//   part 1, the pixels: exactly the blits that reach each rectangle the
//     picture changed in, drawn into it, without recording, comparing or
//     any bookkeeping (taken from a game of its own, outside the timing);
//   part 2, both;
//   part 3, both, with the rules' game on a screen that keeps each blit's
//     frame, place and area, as any record of what a picture holds must
//     (the board's unchanged run is not offered again, as on the window's
//     screen): the least that knowing what changed can cost.
// BM_DrawnPlayTick's vs_memcpy at the same level is to be read against
// part 2's: what lies between them is the cost of finding what changed.

#include "core/demo/UnseenScreen.h"
#include "core/graphics/Frame.h"
#include "core/graphics/Screen.h"
#include "core/redraw/PictureRecorder.h"

#include "benchmarks/PlayAtLevel.h"
#include "benchmarks/Yardstick.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using namespace vk;

// A blit drawn into one changed rectangle.
struct Composition {
    const Frame* frame;
    std::int32_t x;
    std::int32_t y;
    PixelRect clip;
};

// A screen that draws as the window's does (only what changed) and also
// keeps the blits of its last picture, so that the compositions a redraw
// of the changed rectangles needs can be listed.
class CapturingScreen final : public Screen, private BlitRecorder {
public:
    CapturingScreen() { recorder = this; }
    CapturingScreen(const CapturingScreen&) = delete;
    CapturingScreen& operator=(const CapturingScreen&) = delete;

    // Every blit of the last picture that reaches one of its changed
    // rectangles, once for each it reaches.
    void listCompositions(std::vector<Composition>& into) const
    {
        into.clear();
        for (const PixelRect& clip : pictures.lastRedrawn().rects())
            for (const Blit& blit : blits)
                if (intersects(areaOf(*blit.frame, blit.x, blit.y), clip))
                    into.push_back({blit.frame, blit.x, blit.y, clip});
    }

private:
    struct Blit {
        const Frame* frame;
        std::int32_t x;
        std::int32_t y;
    };

    void begin() override
    {
        if (depth++ == 0)
            blits.clear();
        pictures.begin();
    }
    void end() override
    {
        --depth;
        pictures.end();
    }
    bool take(const Frame& frame, std::int32_t x, std::int32_t y, const void* owner) override
    {
        if (depth > 0)
            blits.push_back({&frame, x, y});
        return pictures.take(frame, x, y, owner);
    }
    void forget() override { pictures.forget(); }
    void markAllChanged() override { pictures.markAllChanged(); }
    // Every run is blitted, so that every picture's list is whole.
    bool repeatRun(const void*, std::uint64_t) override { return false; }
    void endRun() override {}

    PictureRecorder pictures{*this};
    std::vector<Blit> blits;
    int depth = 0;
};

// Keeps every blit of its pictures and draws none of them.
class KeepingScreen final : public Screen, private BlitRecorder {
public:
    KeepingScreen() { recorder = this; }
    KeepingScreen(const KeepingScreen&) = delete;
    KeepingScreen& operator=(const KeepingScreen&) = delete;

private:
    struct Kept {
        const Frame* frame;
        std::uint64_t stamp;
        std::int32_t x;
        std::int32_t y;
        PixelRect area;
        const void* owner;
    };

    void begin() override
    {
        if (depth++ == 0)
            kept.clear();
    }
    void end() override { --depth; }
    bool take(const Frame& frame, std::int32_t x, std::int32_t y, const void* owner) override
    {
        kept.push_back({&frame, frame.pixelsStamp, x, y, areaOf(frame, x, y), owner});
        return true;
    }
    void forget() override {}
    void markAllChanged() override {}
    bool repeatRun(const void*, std::uint64_t) override { return true; }
    void endRun() override {}

    std::vector<Kept> kept;
    int depth = 0;
};

enum Part { rules, pixels, both, bothKept };

void BM_DrawnPlayTickFloor(benchmark::State& state)
{
    const auto level = static_cast<std::int32_t>(state.range(0));
    const auto part = static_cast<Part>(state.range(1));
    demo::UnseenScreen unseen;
    KeepingScreen keeping;
    bench::PlayAtLevel rulesOnly(part == bothKept ? static_cast<Screen&>(keeping) : unseen, level, bench::walking);
    CapturingScreen captured;
    bench::PlayAtLevel drawn(captured, level, bench::walking);
    if (!rulesOnly.inPlay() || !drawn.inPlay()) {
        state.SkipWithError("the game did not reach play");
        return;
    }
    Screen canvas;
    std::vector<Composition> compositions;
    double composedBlits = 0.0;
    double composedPixels = 0.0;
    const auto compose = [&canvas, &compositions] {
        for (const Composition& c : compositions)
            canvas.drawClipped(*c.frame, c.x, c.y, c.clip);
        benchmark::DoNotOptimize(canvas.pixels);
        benchmark::ClobberMemory();
    };
    bench::AlignedCopy copy(std::size_t{Screen::screenWidth} * Screen::screenHeight);
    bench::alternate(
        state, "memcpy",
        [&] {
            // The game whose pictures are composed ticks here, outside the
            // timing; its frames stay alive while they are drawn.
            if (part != rules) {
                drawn.tick();
                captured.listCompositions(compositions);
                composedBlits += static_cast<double>(compositions.size());
                for (const Composition& c : compositions)
                    composedPixels +=
                        static_cast<double>(intersection(canvas.areaOf(*c.frame, c.x, c.y), c.clip).area());
            }
        },
        [&] {
            if (part != pixels)
                rulesOnly.tick();
            if (part != rules)
                compose();
        },
        copy);
    // Per tick: the blits drawn, and the pixels they wrote (a pixel under
    // several layers counts once for each).
    const auto ticks = static_cast<double>(state.iterations());
    state.counters["blits"] = composedBlits / ticks;
    state.counters["layered_pixels"] = composedPixels / ticks;
}
BENCHMARK(BM_DrawnPlayTickFloor)
    ->ArgNames({"level", "part"})
    ->ArgsProduct({{30, 40}, {rules, pixels, both, bothKept}})
    ->Iterations(3000) // the ticks BM_DrawnPlayTick times
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
