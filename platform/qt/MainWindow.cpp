// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/MainWindow.h"

#include "platform/qt/EventLoopPasses.h"
#include "platform/qt/PictureView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace vk {

MainWindow::MainWindow(const QString& title) : pictureView(new PictureView(this))
{
    setWindowTitle(title);
    // The menu belongs to the window, never to a desktop-wide menu bar.
    menuBar()->setNativeMenuBar(false);
    setCentralWidget(pictureView);
    pictureView->onDoubleClick = [this] { fullScreenState.toggleWish(); };
    qApp->installEventFilter(this);
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) {
            keyState.releaseAll();
            fullScreenState.focusLostToOtherApplication();
        }
    });
}

MainWindow::~MainWindow() { qApp->removeEventFilter(this); }

void MainWindow::setScale(int factor) { pictureView->setPreferredScale(factor); }

int MainWindow::scale() const { return pictureView->preferredScaleFactor(); }

void MainWindow::changeScale(int factor)
{
    pictureView->setPreferredScale(factor);
    if (fullScreenState.active() || fullScreenState.wanted() || isFullScreenShown()) {
        fullScreenState.setWanted(false);
        resizePending = true;
        return;
    }
    resizeToScale();
}

void MainWindow::resizeToScale()
{
    // The menu bar and anything else around the picture keep their height.
    const QSize around = size() - pictureView->size();
    resize(pictureView->sizeHint() + around);
}

ScaleRoom MainWindow::scaleRoom() const
{
    const QScreen* where = QWidget::screen();
    if (where == nullptr)
        return {};
    // Before the window is shown its frame is not known, and its layout has
    // not yet made room for the menu bar.
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize around =
        isFullScreenShown() || !isVisible() ? QSize(0, menuBar()->sizeHint().height()) : size() - pictureView->size();
    const QSize room = where->availableGeometry().size();
    return {room.width(), room.height(), around.width() + frame.width(), around.height() + frame.height(),
            pictureView->devicePixelRatioF()};
}

bool MainWindow::scaleFits(int factor) const { return factor == 1 || factorFits(factor, scaleRoom()); }

void MainWindow::create()
{
    if (isVisible())
        return;
    resize(sizeHint());
    show();
    pictureView->setFocus();
}

bool MainWindow::isOnScreen() const
{
    const QWindow* handle = windowHandle();
    return handle != nullptr && handle->isExposed();
}

bool MainWindow::menuOpen() const
{
    if (QApplication::activePopupWidget() != nullptr)
        return true;
    // Alt or F10 alone give the bar the focus, to walk with the arrows.
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && focus == menuBar();
}

bool MainWindow::isFullScreenShown() const { return (windowState() & Qt::WindowFullScreen) != 0; }

void MainWindow::pump()
{
    applyFullScreenChange();
    if (resizePending && !isFullScreenShown() && !fullScreenState.active()) {
        resizePending = false;
        resizeToScale();
    }
    const bool changed = pictureView->present(picture);
    picture.forgetChanges();
    latencyProbe.presented(changed);
    // Shown straight away, not in a repaint later.
    if (changed && pictureView->presentsDirectly())
        latencyProbe.painted(LatencyProbe::now());
    // The events are taken here only when no pass of the event loop has run
    // since the last pump (see EventLoopPasses); else the wait for the next
    // tick, which comes straight after, takes them before anything reads
    // them, and a picture that Qt paints is painted there.
    if (!passesAtLastPump || *passesAtLastPump == EventLoopPasses::count())
        EventLoopPasses::run(QEventLoop::AllEvents);
    passesAtLastPump = EventLoopPasses::count();
    // A hand-made event loop never reaches the point where Qt deletes the
    // objects scheduled with deleteLater; ask for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void MainWindow::applyFullScreenChange()
{
    switch (fullScreenState.nextChange()) {
    case FullScreenState::Change::Enter: showFullScreen(); return;
    case FullScreenState::Change::Leave: showNormal(); return;
    case FullScreenState::Change::None: break;
    }
    // The window is never left maximised: a maximise that asked for full
    // screen, or a late echo of one from the window system, is put back to
    // the arrangement the state says.
    const auto state = windowState();
    if ((state & Qt::WindowMaximized) && !(state & Qt::WindowMinimized))
        setWindowState(fullScreenState.active() ? Qt::WindowFullScreen : Qt::WindowNoState);
}

std::uint16_t MainWindow::takeCommand()
{
    const std::uint16_t command = pendingCommand;
    pendingCommand = 0;
    return command;
}

void MainWindow::requestQuit() { quitRequested = true; }

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat()) {
            if (type == QEvent::KeyRelease) {
                // A release counts wherever it goes (a menu may have opened
                // while the key was held); a press only in this window.
                keyState.release(key->key());
            } else if (auto* widget = qobject_cast<QWidget*>(watched);
                       widget != nullptr && widget->window() == this && !menuOpen()) {
                // A key that walks or chooses in a menu is the menu's, not a
                // move: the bar with the keyboard is part of this window.
                keyState.press(key->key());
                if (latencyProbe.enabled() && keyState.gameKey(key->key()))
                    latencyProbe.keyPressed(static_cast<std::uint32_t>(key->timestamp()), LatencyProbe::now());
            }
        }
    } else if (type == QEvent::WindowDeactivate && watched == this) {
        keyState.releaseAll();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // The game reads neither key, and full screen has no caption or box to
    // click: these are its visible ways in and out. Keys reach here from the
    // picture, which takes none of them, once per press.
    if (!event->isAutoRepeat() && event->key() == Qt::Key_F11) {
        fullScreenState.toggleWish();
        return;
    }
    if (!event->isAutoRepeat() && event->key() == Qt::Key_Escape) {
        fullScreenState.setWanted(false);
        return;
    }
    if (!event->isAutoRepeat() && event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        // As in other desktop programs: the first menu opens, and the
        // arrows walk on from there.
        QMenuBar* bar = menuBar();
        const auto entries = bar->actions();
        if (bar->isVisible() && !entries.isEmpty())
            bar->setActiveAction(entries.first());
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool MainWindow::event(QEvent* event)
{
    const bool repaint = event->type() == QEvent::UpdateRequest;
    const bool handled = QMainWindow::event(event);
    // The widgets are painted and the window's pixels handed to the window
    // system inside the update request.
    if (repaint)
        latencyProbe.painted(LatencyProbe::now());
    return handled;
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        const auto now = windowState();
        if ((now & Qt::WindowMinimized) && !(old & Qt::WindowMinimized)) {
            fullScreenState.minimized();
            keyState.releaseAll();
        } else if ((old & Qt::WindowMinimized) && !(now & Qt::WindowMinimized)) {
            fullScreenState.restored();
        }
        // Maximising (the maximise box, a double-click on the caption) asks
        // for full screen. Only from a plain window: the window system may
        // report a maximise late, after the window went full screen.
        const auto arranged = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
        if ((now & Qt::WindowMaximized) && !(old & arranged) && !(now & Qt::WindowMinimized))
            fullScreenState.toggleWish();
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    quitRequested = true;
    // The window stays until the program ends; the main loop sees the request.
    event->ignore();
}

} // namespace vk
