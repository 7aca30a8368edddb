// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/MainWindow.h"

#include "core/redraw/RecordedScreen.h"

#include "platform/qt/EventLoopPasses.h"
#include "platform/qt/PictureView.h"
#include "platform/qt/testing/QtTestApp.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vk {
namespace {

class MainWindowTest : public testing::WithQtApp, public ::testing::Test {
protected:
    void SetUp() override
    {
        window.create();
        window.pump();
    }

    void sendKey(QEvent::Type type, int key, bool autoRepeat = false)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(&window.view(), &event);
    }

    MainWindow window;
};

TEST_F(MainWindowTest, HasTheTitleAndAMenuBarInsideTheWindow)
{
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("447 447  Vindelkast"));
    EXPECT_FALSE(window.menuBar()->isNativeMenuBar());
    EXPECT_EQ(window.view().size(), QSize(320, 400));
}

TEST_F(MainWindowTest, ScaleSizesTheClientAreaByAWholeFactor)
{
    MainWindow scaled;
    scaled.setScale(2);
    scaled.create();
    scaled.pump();
    EXPECT_EQ(scaled.view().size(), QSize(640, 800));
    EXPECT_EQ(scaled.view().currentScale(), 2);
}

TEST_F(MainWindowTest, PresentsThePictureThroughThePalette)
{
    Palette palette;
    palette.fillGradient(7, 1, 10, 20, 30, 10, 20, 30);
    window.screen().setPalette(&palette);
    window.screen().pixels[0] = 7;
    window.screen().pixels[321] = 235;
    window.pump();
    const QImage& image = window.view().image();
    ASSERT_EQ(image.size(), QSize(320, 400));
    EXPECT_EQ(image.pixel(0, 0), qRgb(10, 20, 30));
    const auto& e = palette.entries()[235];
    EXPECT_EQ(image.pixel(1, 1), qRgb(e.red, e.green, e.blue));

    // A colour change alone (same pixels, same palette object) is presented.
    palette.fillGradient(7, 1, 200, 100, 50, 200, 100, 50);
    window.pump();
    EXPECT_EQ(window.view().image().pixel(0, 0), qRgb(200, 100, 50));
    window.screen().setPalette(nullptr);
}

TEST_F(MainWindowTest, ChangedRowsAreConvertedAtTheirPlaceAtEveryScale)
{
    Palette palette;
    palette.fillGradient(0, 1, 0, 0, 0, 0, 0, 0);
    palette.fillGradient(9, 1, 250, 0, 0, 250, 0, 0);
    palette.fillGradient(10, 1, 0, 0, 250, 0, 0, 250);
    for (int scale : {1, 2}) {
        MainWindow scaled;
        scaled.setScale(scale);
        scaled.create();
        Screen& screen = scaled.screen();
        screen.setPalette(&palette);
        std::fill(screen.pixels, screen.pixels + screen.pixelCount, std::uint8_t{0});
        screen.pixelsWrittenDirectly();
        scaled.pump();
        // One band in the middle, then the first and last rows together.
        // Written directly, so the whole picture may have changed: the view
        // still converts only the rows that did.
        screen.pixels[300 * 320 + 5] = 9;
        screen.pixelsWrittenDirectly();
        scaled.pump();
        const QImage& image = scaled.view().image();
        EXPECT_EQ(image.pixel(5 * scale + scale - 1, 300 * scale + scale - 1), qRgb(250, 0, 0)) << scale;
        EXPECT_EQ(image.pixel(5 * scale, 299 * scale + scale - 1), qRgb(0, 0, 0)) << scale;
        EXPECT_EQ(image.pixel(5 * scale, 301 * scale), qRgb(0, 0, 0)) << scale;
        screen.pixels[0] = 10;
        screen.pixels[399 * 320 + 319] = 10;
        screen.pixels[300 * 320 + 5] = 0;
        screen.pixelsWrittenDirectly();
        scaled.pump();
        EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 250)) << scale;
        EXPECT_EQ(image.pixel(320 * scale - 1, 400 * scale - 1), qRgb(0, 0, 250)) << scale;
        EXPECT_EQ(image.pixel(5 * scale, 300 * scale), qRgb(0, 0, 0)) << scale;
        screen.setPalette(nullptr);
    }
}

TEST_F(MainWindowTest, OnlyTheLastCommandBeforeATakeIsSeen)
{
    window.postCommand(40002);
    window.postCommand(40004);
    EXPECT_EQ(window.takeCommand(), 40004);
    EXPECT_EQ(window.takeCommand(), 0);
}

TEST_F(MainWindowTest, ClosingRequestsQuitAndKeepsTheWindow)
{
    EXPECT_FALSE(window.isQuitRequested());
    window.close();
    window.pump();
    EXPECT_TRUE(window.isQuitRequested());
    EXPECT_TRUE(window.isVisible());
}

// The clock's wait runs a pass of the event loop every tick; a pump right
// after it leaves the events to the next wait, and runs a pass only when no
// wait came between two pumps (a late game that does not wait).
TEST_F(MainWindowTest, PumpTakesEventsOnlyWhenNoPassRanSinceTheLast)
{
    int handled = 0;
    const auto post = [&handled] {
        QMetaObject::invokeMethod(
            &testing::qtTestApp(), [&handled] { ++handled; }, Qt::QueuedConnection);
    };
    EventLoopPasses::run(QEventLoop::AllEvents); // as the clock's wait does
    post();
    window.pump();
    EXPECT_EQ(handled, 0) << "a pass ran since the last pump";
    window.pump();
    EXPECT_EQ(handled, 1) << "no pass ran since the last pump";
    post();
    window.pump();
    EXPECT_EQ(handled, 2);
}

TEST_F(MainWindowTest, RequestQuitEndsTheLoop)
{
    window.requestQuit();
    EXPECT_TRUE(window.isQuitRequested());
}

TEST_F(MainWindowTest, KeyEventsFeedTheKeyStateWithoutAutoRepeat)
{
    sendKey(QEvent::KeyPress, Qt::Key_Left);
    EXPECT_TRUE(window.keys().isDown(Key::Left));
    // An auto-repeated release-and-press pair leaves the key down.
    sendKey(QEvent::KeyRelease, Qt::Key_Left, true);
    EXPECT_TRUE(window.keys().isDown(Key::Left));
    sendKey(QEvent::KeyRelease, Qt::Key_Left);
    EXPECT_FALSE(window.keys().isDown(Key::Left));
    // Auto-repeated presses alone are not presses.
    sendKey(QEvent::KeyPress, Qt::Key_Space, true);
    EXPECT_FALSE(window.keys().isDown(Key::Space));
}

TEST_F(MainWindowTest, LosingTheFocusReleasesEveryKey)
{
    sendKey(QEvent::KeyPress, Qt::Key_Right);
    sendKey(QEvent::KeyPress, Qt::Key_Space);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&window, &deactivate);
    EXPECT_FALSE(window.keys().isDown(Key::Right));
    EXPECT_FALSE(window.keys().isDown(Key::Space));
}

TEST_F(MainWindowTest, PressesInOtherWindowsDoNotCountButTheirReleasesDo)
{
    QWidget other;
    other.show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&other, &press);
    EXPECT_FALSE(window.keys().isDown(Key::Up));

    sendKey(QEvent::KeyPress, Qt::Key_Down);
    EXPECT_TRUE(window.keys().isDown(Key::Down));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&other, &release);
    EXPECT_FALSE(window.keys().isDown(Key::Down));
}

TEST_F(MainWindowTest, MaximisingTogglesFullScreenOnTheNextPass)
{
    // As the window system reports a click on the maximise box.
    window.windowHandle()->setWindowStates(Qt::WindowMaximized);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.fullScreen().wanted());
    EXPECT_FALSE(window.isFullScreenShown());
    // A few passes: the window system answers each change with a report.
    for (int i = 0; i < 3; ++i)
        window.pump();
    EXPECT_TRUE(window.isFullScreenShown());
    EXPECT_FALSE(window.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(window.fullScreen().active());
    EXPECT_TRUE(window.fullScreen().wanted());

    // A double-click on the picture is the way back (there is no caption).
    window.view().onDoubleClick();
    for (int i = 0; i < 3; ++i)
        window.pump();
    EXPECT_FALSE(window.fullScreen().wanted());
    EXPECT_FALSE(window.isFullScreenShown());
    EXPECT_FALSE(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

TEST_F(MainWindowTest, F11TogglesFullScreenAndEscapeLeavesIt)
{
    const auto settle = [&] {
        for (int i = 0; i < 3; ++i)
            window.pump();
    };
    sendKey(QEvent::KeyPress, Qt::Key_F11);
    sendKey(QEvent::KeyRelease, Qt::Key_F11);
    settle();
    EXPECT_TRUE(window.isFullScreenShown());
    // A held key repeats; only the first press counts.
    sendKey(QEvent::KeyPress, Qt::Key_Escape);
    sendKey(QEvent::KeyPress, Qt::Key_Escape, true);
    sendKey(QEvent::KeyRelease, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(window.fullScreen().wanted());
    EXPECT_FALSE(window.isFullScreenShown());
    // Escape in a window stays in the window; F11 again goes full screen and
    // once more comes back.
    sendKey(QEvent::KeyPress, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(window.isFullScreenShown());
    for (const bool expected : {true, false}) {
        sendKey(QEvent::KeyPress, Qt::Key_F11);
        sendKey(QEvent::KeyRelease, Qt::Key_F11);
        settle();
        EXPECT_EQ(window.isFullScreenShown(), expected);
    }
}

TEST_F(MainWindowTest, F10OpensTheFirstMenuAndItsKeysAreNotTheGames)
{
    QMenu* first = window.menuBar()->addMenu(QStringLiteral("Spel"));
    first->addAction(QStringLiteral("Ett"));
    first->addAction(QStringLiteral("Två"));
    window.menuBar()->addMenu(QStringLiteral("Tävling"))->addAction(QStringLiteral("Tre"));
    testing::spinUntil([&] { return window.menuBar()->isVisible(); });
    EXPECT_FALSE(window.menuOpen());
    sendKey(QEvent::KeyPress, Qt::Key_F10);
    sendKey(QEvent::KeyRelease, Qt::Key_F10);
    testing::spinUntil([&] { return first->isVisible(); });
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(window.menuOpen());
    // A key pressed while the menu is open walks it, wherever it is sent.
    sendKey(QEvent::KeyPress, Qt::Key_Down);
    EXPECT_FALSE(window.keys().isDown(Key::Down));
    sendKey(QEvent::KeyRelease, Qt::Key_Down);
    first->hide();
    window.menuBar()->setActiveAction(nullptr);
    testing::spinUntil([&] { return !window.menuOpen(); });
    EXPECT_FALSE(window.menuOpen());
    sendKey(QEvent::KeyPress, Qt::Key_Down);
    EXPECT_TRUE(window.keys().isDown(Key::Down));
}

TEST_F(MainWindowTest, FullScreenCentresThePictureAtAWholeFactor)
{
    window.fullScreen().setWanted(true);
    window.pump();
    window.pump();
    ASSERT_TRUE(window.isFullScreenShown());
    const QSize area = window.view().size();
    const int factor = window.view().currentScale();
    EXPECT_GE(factor, 1);
    EXPECT_LE(320 * factor, area.width());
    EXPECT_LE(400 * factor, area.height());
    EXPECT_TRUE(320 * (factor + 1) > area.width() || 400 * (factor + 1) > area.height());
    EXPECT_EQ(window.view().image().size(), QSize(320 * factor, 400 * factor));
}

TEST_F(MainWindowTest, SharpFillFillsTheAreaAsFarAsThePicturesShapeAllows)
{
    // A 1024 x 768 screen less a menu bar: at whole factors the picture is
    // 400 rows of 739.
    Palette palette;
    RecordedScreen picture;
    picture.setPalette(&palette);
    PictureView view;
    view.resize(1024, 739);
    view.show();
    view.setFill(PictureView::Fill::Sharp);
    view.present(picture);
    EXPECT_EQ(view.image().size(), QSize(640, 800));
    EXPECT_EQ(view.shownRect(), QRectF(216, 0, 591, 739));

    view.setFill(PictureView::Fill::WholeFactor);
    picture.pixels[0] ^= 1; // a change, so that the picture is converted again
    view.present(picture);
    EXPECT_EQ(view.image().size(), QSize(320, 400));
    EXPECT_EQ(view.shownRect(), QRectF(352, 169, 320, 400));

    // An area that holds a whole factor exactly is the same in both modes.
    view.resize(640, 800);
    view.setFill(PictureView::Fill::Sharp);
    picture.pixels[0] ^= 1;
    view.present(picture);
    EXPECT_EQ(view.image().size(), QSize(640, 800));
    EXPECT_EQ(view.shownRect(), QRectF(0, 0, 640, 800));
    picture.setPalette(nullptr);
}

TEST_F(MainWindowTest, MinimisingFromFullScreenAndRestoringReturnsToFullScreen)
{
    window.fullScreen().setWanted(true);
    window.pump();
    ASSERT_TRUE(window.fullScreen().active());
    window.windowHandle()->setWindowStates(Qt::WindowMinimized);
    window.pump();
    EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
    // Minimising took the focus away; that must not undo the full screen.
    window.fullScreen().focusLostToOtherApplication();
    window.pump();
    EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
    window.windowHandle()->setWindowStates(Qt::WindowNoState);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.fullScreen().wanted());
    EXPECT_FALSE(window.fullScreen().active());
    window.pump();
    EXPECT_TRUE(window.fullScreen().active());
    EXPECT_TRUE(window.isFullScreenShown());
}

TEST_F(MainWindowTest, PumpRunsDeferredDeletions)
{
    QPointer<QObject> doomed = new QObject;
    doomed->deleteLater();
    window.pump();
    EXPECT_TRUE(doomed.isNull());
}

} // namespace
} // namespace vk
