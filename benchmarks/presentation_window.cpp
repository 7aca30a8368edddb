// A whole pump pass of the main window with a changed picture: conversion,
// the repaint through Qt's raster painter, and the event handling, on Qt's
// offscreen platform, or on an X display when QT_QPA_PLATFORM=xcb and
// DISPLAY say so. One pass changes one pixel (the least a moving figure
// changes), the other every pixel (a new screen); the goals for the latter
// on an X display: at most 1.5 ms at scale 3, 0.4 ms at scale 1. The second
// argument: 1 shows the picture straight from our own buffers where the
// platform allows it (as the game does), 0 always through Qt's painting.

#include "window/MainWindow.h"
#include "window/PictureView.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstring>
#include <vector>

namespace {

void windowPass(benchmark::State& state)
{
    vk::MainWindow window;
    window.setScale(static_cast<int>(state.range(0)));
    window.view().allowDirectOutput(state.range(1) != 0);
    window.create();
    window.pump();
    std::uint8_t value = 0;
    for (auto _ : state) {
        // A new picture every pass, as during play.
        window.screen().pixels[0] = value++;
        window.screen().pixelsWrittenDirectly();
        window.pump();
    }
}
BENCHMARK(windowPass)->ArgsProduct({{1, 3}, {1, 0}})->Unit(benchmark::kMicrosecond);

void windowPassEveryPixel(benchmark::State& state)
{
    vk::MainWindow window;
    window.setScale(static_cast<int>(state.range(0)));
    window.view().allowDirectOutput(state.range(1) != 0);
    window.create();
    window.pump();
    vk::Screen& screen = window.screen();
    // Three pictures that differ from each other in every pixel, shown by
    // turns: each differs from both pictures shown before it, as a picture
    // kept in either of two buffers would.
    const auto count = static_cast<std::size_t>(screen.pixelCount);
    constexpr std::size_t kinds = 3;
    std::vector<std::uint8_t> pictures[kinds];
    for (std::size_t k = 0; k < kinds; ++k) {
        pictures[k].resize(count);
        for (std::size_t i = 0; i < count; ++i)
            pictures[k][i] = static_cast<std::uint8_t>((i + k) % 200);
    }
    std::size_t turn = 0;
    for (auto _ : state) {
        std::memcpy(screen.pixels, pictures[turn].data(), count);
        screen.pixelsWrittenDirectly();
        turn = (turn + 1) % kinds;
        window.pump();
    }
}
BENCHMARK(windowPassEveryPixel)->ArgsProduct({{1, 3}, {1, 0}})->Unit(benchmark::kMicrosecond);

void unchangedWindowPass(benchmark::State& state)
{
    vk::MainWindow window;
    window.create();
    window.pump();
    for (auto _ : state)
        window.pump();
}
BENCHMARK(unchangedWindowPass)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
