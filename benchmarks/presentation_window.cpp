// A whole pump pass of the main window with a changed picture: conversion,
// the repaint through Qt's raster painter, and the event handling, on Qt's
// offscreen platform.

#include "window/MainWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

void windowPass(benchmark::State& state)
{
    vk::MainWindow window;
    window.setScale(static_cast<int>(state.range(0)));
    window.create();
    window.pump();
    std::uint8_t value = 0;
    for (auto _ : state) {
        // A new picture every pass, as during play.
        window.screen().pixels[0] = value++;
        window.pump();
    }
}
BENCHMARK(windowPass)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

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
