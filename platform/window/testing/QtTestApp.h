#pragma once
// The QApplication that widget tests need, made once for the test program.
// The tests run on Qt's offscreen platform (set by the test registration).

#include <QApplication>

namespace vk::testing {

inline QApplication& qtTestApp()
{
    static int argc = 1;
    static char name[] = "vk-test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// A first base (or first member) for fixtures whose members are widgets.
struct WithQtApp {
    WithQtApp() { qtTestApp(); }
};

} // namespace vk::testing
