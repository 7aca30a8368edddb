// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one top-level window: it shows the game's Screen, keeps the
// menu bar inside the window, turns window events into the state that the
// main loop polls (the chosen menu command, the full-screen wish, the quit
// request) and feeds the key state.

#include "core/redraw/RecordedScreen.h"

#include "platform/qt/FullScreenState.h"
#include "platform/qt/KeyState.h"
#include "platform/qt/LatencyProbe.h"
#include "platform/qt/WindowScale.h"

#include <QMainWindow>

#include <cstdint>
#include <optional>

namespace vk {

class PictureView;

class MainWindow final : public QMainWindow {
public:
    static constexpr const char* defaultTitle = "447 447  Vindelkast";

    explicit MainWindow(const QString& title = QString::fromUtf8(defaultTitle));
    ~MainWindow() override;

    // What the game draws into and what is presented.
    RecordedScreen& screen() { return picture; }
    const KeyState& keys() const { return keyState; }
    // The player's keys for the game's actions.
    void setKeyBindings(const KeyBindings& bindings) { keyState.setBindings(bindings); }

    // The window at a whole factor of device pixels a picture pixel; only
    // before create().
    void setScale(int factor);
    // The window at another factor while it is shown; leaves full screen
    // first.
    void changeScale(int factor);
    int scale() const;
    // The free area of the screen the window is on and what the window adds
    // around the picture (its menu bar, and its frame once it is shown).
    ScaleRoom scaleRoom() const;
    // Whether the window at that factor, with its menu bar and frame, fits
    // into the free area of the screen it is on.
    bool scaleFits(int factor) const;
    // Shows the window; the first pump pass presents the first picture.
    void create();

    // One pass: carries out the full-screen wish, presents the Screen, and
    // handles the window events that are waiting, without blocking, unless
    // a pass of the event loop (the clock's wait) has run since the last.
    void pump();

    // The menu command chosen since the last call, 0 when none. One slot, not
    // a queue: a second command before the first is taken replaces it.
    std::uint16_t takeCommand();
    void postCommand(std::uint16_t id) { pendingCommand = id; }

    bool isQuitRequested() const { return quitRequested; }
    void requestQuit();
    FullScreenState& fullScreen() { return fullScreenState; }
    const FullScreenState& fullScreen() const { return fullScreenState; }
    bool isFullScreenShown() const;
    // A menu of the bar or a popup is open, or the bar has the keyboard
    // (Alt, F10): the game stands still meanwhile, as the loop of a menu
    // held it where the game comes from.
    bool menuOpen() const;
    // Mapped and placed by the window system, so that its place on the
    // screen is known and what it presents is seen.
    bool isOnScreen() const;
    PictureView& view() { return *pictureView; }
    // Off unless given a report function.
    LatencyProbe& latency() { return latencyProbe; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // F11 toggles full screen, Escape leaves it, F10 opens the menu bar.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyFullScreenChange();
    void resizeToScale();

    RecordedScreen picture;
    KeyState keyState;
    LatencyProbe latencyProbe;
    FullScreenState fullScreenState;
    PictureView* pictureView; // owned by the window as its central widget
    std::uint16_t pendingCommand = 0;
    // EventLoopPasses::count() after the last pump; none before the first.
    std::optional<std::uint64_t> passesAtLastPump;
    bool quitRequested = false;
    // A scale chosen in full screen takes effect once the window is back.
    bool resizePending = false;
};

} // namespace vk
