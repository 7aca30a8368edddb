// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The QApplication that widget tests need, made once for the test program.
// The tests run on Qt's offscreen platform (set by the test registration).

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vk::testing {

// Ends the application when the test run ends: left to static destruction,
// it would go after parts of Qt that it still uses.
class QtAppEnvironment final : public ::testing::Environment {
public:
    explicit QtAppEnvironment(std::unique_ptr<QApplication>& owned) : app(owned) {}
    void TearDown() override { app.reset(); }

private:
    std::unique_ptr<QApplication>& app;
};

inline QApplication& qtTestApp()
{
    static int argc = 1;
    static char name[] = "vk-test";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app;
    if (!app) {
        app = std::make_unique<QApplication>(argc, argv);
        ::testing::AddGlobalTestEnvironment(new QtAppEnvironment(app));
    }
    return *app;
}

// A first base (or first member) for fixtures whose members are widgets.
struct WithQtApp {
    WithQtApp() { qtTestApp(); }
};

// Runs the event loop until the condition holds or the time is up; whether
// it holds. For what Qt delivers later: queued signals, window-system replies.
inline bool spinUntil(const std::function<bool()>& condition, int milliseconds = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

} // namespace vk::testing
