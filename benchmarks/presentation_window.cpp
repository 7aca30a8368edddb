// SPDX-License-Identifier: GPL-3.0-or-later
// A whole pump pass of the main window with a changed picture: conversion,
// the repaint through Qt's raster painter, and the event handling, on Qt's
// offscreen platform, or on an X display when QT_QPA_PLATFORM=xcb and
// DISPLAY say so. One pass changes one pixel (the least a moving figure
// changes), the other every pixel (a new screen); the goals for the latter
// on an X display: at most 1.5 ms at scale 3, 0.4 ms at scale 1. The second
// argument: 1 shows the picture straight from our own buffers where the
// platform allows it (as the game does), 0 always through Qt's painting.
// The every-pixel pass is timed by turns with its yardstick, a copy of as
// many true-colour bytes as the pass shows (vs_memcpy), back to back and
// paced as the game's passes are (the server done with a picture before the
// next). With the X server's
// process id in VK_X_SERVER_PID, server_us is the server's own CPU time per
// pass (scripts/measure-window-pass.sh runs it so, on a screen large enough
// for scale 3).

#include "platform/qt/MainWindow.h"
#include "platform/qt/PictureView.h"

#include "benchmarks/Yardstick.h"

#include <QApplication>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The X server's CPU time so far, when its process is known; else 0.
double serverSeconds()
{
    const QByteArray pid = qgetenv("VK_X_SERVER_PID");
    if (pid.isEmpty())
        return 0.0;
    std::ifstream stat("/proc/" + pid.toStdString() + "/schedstat");
    double nanoseconds = 0.0;
    stat >> nanoseconds;
    return nanoseconds / 1e9;
}

// Puts server_us, the server's CPU time per iteration since `from`.
void reportServer(benchmark::State& state, double from)
{
    if (!qEnvironmentVariableIsEmpty("VK_X_SERVER_PID") && state.iterations() > 0)
        state.counters["server_us"] = (serverSeconds() - from) * 1e6 / static_cast<double>(state.iterations());
}

void windowPass(benchmark::State& state)
{
    vk::MainWindow window;
    window.setScale(static_cast<int>(state.range(0)));
    window.view().allowDirectOutput(state.range(1) != 0);
    window.create();
    window.pump();
    std::uint8_t value = 0;
    const double server = serverSeconds();
    for (auto _ : state) {
        // A new picture every pass, as during play.
        window.screen().pixels[0] = value++;
        window.screen().pixelsWrittenDirectly();
        window.pump();
    }
    reportServer(state, server);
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
    const std::size_t shownBytes = count * sizeof(std::uint32_t) *
        static_cast<std::size_t>(window.view().currentScale()) * static_cast<std::size_t>(window.view().currentScale());
    vk::bench::AlignedCopy copy(shownBytes);
    std::size_t turn = 0;
    const double server = serverSeconds();
    vk::bench::alternate(
        state, "memcpy",
        [&] {
            std::memcpy(screen.pixels, pictures[turn].data(), count);
            screen.pixelsWrittenDirectly();
            turn = (turn + 1) % kinds;
            window.pump();
        },
        copy);
    reportServer(state, server);
    state.counters["scale"] = window.view().currentScale();
}
BENCHMARK(windowPassEveryPixel)->ArgsProduct({{1, 3}, {1, 0}})->UseManualTime()->Unit(benchmark::kMicrosecond);

// Waits, untimed, until the X server has handled every request so far.
void waitForServer()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    xcb_connection_t* xcb = x11->connection();
    std::free(xcb_get_input_focus_reply(xcb, xcb_get_input_focus(xcb), nullptr));
}

// The every-pixel pass as the game has it: 40 ms apart, the server is done
// with one picture long before the next, so the pass never waits for it.
// Back to back (above) the program waits for the server's copy of the
// picture before the one after: that measures the server as much as us.
// Here the server finishes between the passes, untimed, and its CPU time
// stays in server_us.
void windowPassEveryPixelPaced(benchmark::State& state)
{
    vk::MainWindow window;
    window.setScale(static_cast<int>(state.range(0)));
    window.view().allowDirectOutput(state.range(1) != 0);
    window.create();
    window.pump();
    vk::Screen& screen = window.screen();
    const auto count = static_cast<std::size_t>(screen.pixelCount);
    constexpr std::size_t kinds = 3;
    std::vector<std::uint8_t> pictures[kinds];
    for (std::size_t k = 0; k < kinds; ++k) {
        pictures[k].resize(count);
        for (std::size_t i = 0; i < count; ++i)
            pictures[k][i] = static_cast<std::uint8_t>((i + k) % 200);
    }
    const std::size_t shownBytes = count * sizeof(std::uint32_t) *
        static_cast<std::size_t>(window.view().currentScale()) * static_cast<std::size_t>(window.view().currentScale());
    vk::bench::AlignedCopy copy(shownBytes);
    std::size_t turn = 0;
    const double server = serverSeconds();
    vk::bench::alternate(
        state, "memcpy",
        [&] {
            std::memcpy(screen.pixels, pictures[turn].data(), count);
            screen.pixelsWrittenDirectly();
            turn = (turn + 1) % kinds;
            window.pump();
        },
        [&, calls = 0]() mutable {
            // alternate() times the second of two calls after each pass.
            if (calls++ % 2 == 0)
                waitForServer();
            copy();
        });
    reportServer(state, server);
    state.counters["scale"] = window.view().currentScale();
}
BENCHMARK(windowPassEveryPixelPaced)->ArgsProduct({{1, 3}, {1, 0}})->UseManualTime()->Unit(benchmark::kMicrosecond);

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
