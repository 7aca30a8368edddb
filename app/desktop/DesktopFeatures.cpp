// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/DesktopFeatures.h"

#include "core/engine/Game.h"

#include "platform/qt/MainWindow.h"
#include "platform/sdl/Gamepads.h"

#include "app/desktop/LocalScores.h"
#include "app/desktop/PictureFill.h"
#include "app/desktop/ViewMenu.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/StoredValues.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindowStateChangeEvent>

namespace vk {

// Ties pause, sound, keys, colours and the score table to the main loop and to Qt's events. Stored
// values are loaded before the event filter and the menu are installed. From then on gameMayTick
// polls the pads and asks the pause control, carryOut handles menu commands and passes the ids it
// does not know to the access control, and eventFilter picks out key presses and minimising.
// Everything that shows a dialog ends in afterDialog.
DesktopFeatures::DesktopFeatures(Parts featureParts)
    : parts(std::move(featureParts)),
      pauseControl({parts.game, parts.window.screen(), parts.input, parts.clock, parts.holdSound}),
      soundControl(parts.settings, parts.setVolume),
      accessControl(parts.window, parts.settings, parts.pads, [this] { afterDialog(); })
{
    accessControl.load();
    soundControl.load();
    pauseControl.setPauseOnFocusLoss(readStoredFlag(parts.settings, setting::pauseOnFocusLoss, true));
    qApp->installEventFilter(this);
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Inactive, hidden and suspended all count as a loss of focus. Minimising the window is
        // reported separately, from eventFilter.
        if (state != Qt::ApplicationActive)
            pauseControl.focusLost();
    });
    // The menu gets a function instead of values, so each call gathers the state as it is at that
    // moment.
    QMenu* viewMenu = installViewMenu(parts.window, [this] {
        ViewState state;
        state.paused = pauseControl.isPaused();
        state.pauseOnFocusLoss = pauseControl.pausesOnFocusLoss();
        state.muted = soundControl.isMuted();
        state.volume = soundControl.volume();
        state.scale = parts.window.scale();
        state.fullScreen = parts.window.fullScreen().wanted();
        state.sharpFill = parts.window.view().fill() == PictureView::Fill::Sharp;
        state.scaleFits = [this](int s) { return parts.window.scaleFits(s); };
        return state;
    });
    accessControl.install(*viewMenu);
}

// The filter comes off before the members are destroyed, since eventFilter uses them. The
// application object must still exist here.
DesktopFeatures::~DesktopFeatures() { qApp->removeEventFilter(this); }

bool DesktopFeatures::gameMayTick()
{
    if (parts.pads != nullptr) {
        parts.pads->poll();
        // The pads are read before the pause control is asked, so a button press can end a pause
        // within this same call.
        if (parts.pads->anyPressed())
            pauseControl.requestResume();
        // Back is the pad's F1.
        if (parts.pads->backDown())
            parts.game.newGameRequested = true;
    }
    return pauseControl.gameMayTick();
}

void DesktopFeatures::afterPass() {}

void DesktopFeatures::afterDialog()
{
    constexpr std::uint32_t holdAfterDialog = 3;
    parts.game.resync();
    parts.game.currentWorld().hold(holdAfterDialog);
}

void DesktopFeatures::afterCommands()
{
    Game& game = parts.game;
    if (!game.gameOver) {
        // A running game clears the mark, so the next game that ends can be offered again.
        gameOffered = false;
        return;
    }
    // A replayed demo enters no table: it is an editable file.
    if (gameOffered || parts.scores == nullptr || parts.window.isQuitRequested() || game.currentWorld().isReplay())
        return;
    // Set before the offer and whatever its result, so a finished game is offered once, although
    // this method is called again while gameOver stays true.
    gameOffered = true;
    // Without a today function the table gets an empty date. Only an offer that returns true is
    // followed by the hold.
    if (parts.scores->offer(game.currentWorld(), parts.today ? parts.today() : std::string()))
        afterDialog();
}

bool DesktopFeatures::carryOut(std::uint16_t id)
{
    using namespace command;
    // The name is written in full because the member function pause would otherwise hide the
    // command.
    if (id == command::pause) {
        pauseControl.requestToggle();
    } else if (id == pauseOnFocusLoss) {
        pauseControl.setPauseOnFocusLoss(!pauseControl.pausesOnFocusLoss());
        // The value is read back after the switch and stored as 1 or 0, to be read again by the
        // constructor at the next start.
        parts.settings.writeInt(setting::pauseOnFocusLoss, pauseControl.pausesOnFocusLoss() ? 1 : 0);
    } else if (id == mute) {
        soundControl.toggleMute();
    } else if (id >= volumeFirst && id < volumeFirst + SoundControl::volumeSteps.size()) {
        soundControl.setVolume(SoundControl::volumeSteps[id - volumeFirst]);
    } else if (isFactor(id)) {
        // Scales count from 1: factorFirst asks for scale 1, and factorFirst + 2 for scale 3.
        parts.window.changeScale(id - factorFirst + 1);
    } else if (id == command::fullScreen) {
        parts.window.fullScreen().toggleWish();
    } else if (id == command::scoreTable) {
        // Without a table the command does nothing but still counts as handled, so it is not
        // passed on.
        if (parts.scores != nullptr) {
            parts.scores->show();
            afterDialog();
        }
    } else if (id == command::sharpFill) {
        toggleFill(parts.window, parts.settings);
    } else {
        // The access control's answer is the final one: false means that neither class knows the
        // id.
        return accessControl.carryOut(id);
    }
    return true;
}

void DesktopFeatures::keyPressed(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_P: pauseControl.requestToggle(); return;
    // Returning here keeps a mute from also asking for a resume, so the sound can be switched
    // during a pause.
    case Qt::Key_M: soundControl.toggleMute(); return;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_F10:
        // Alone, these begin a shortcut or open the menu, not a move.
        return;
    // Any key not listed above asks for a resume, whether or not the game is paused.
    default: pauseControl.requestResume(); return;
    }
}

bool DesktopFeatures::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the program comes through here, the clock's wake-up
    // every tick among them: the type is looked at before anything else.
    auto* widget = event->type() == QEvent::KeyPress ? qobject_cast<QWidget*>(watched) : nullptr;
    // A key walking the menu bar is the menu's (see MainWindow::menuOpen).
    if (widget != nullptr && widget->window() == &parts.window && !parts.window.menuOpen()) {
        // The cast holds because widget is null for every event type but KeyPress.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Each key press reaches the filter once per widget on its way up;
        // only the first delivery counts.
        if (!key->isAutoRepeat() && key->modifiers() == Qt::NoModifier && widget == QApplication::focusWidget())
            keyPressed(key->key());
    } else if (event->type() == QEvent::WindowStateChange && watched == &parts.window) {
        // Comparing with the old state reports the loss once, on the change to minimised, and not
        // on later state changes while the window stays that way.
        const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        if ((parts.window.windowState() & Qt::WindowMinimized) && !(old & Qt::WindowMinimized))
            pauseControl.focusLost();
    }
    // The filter only watches: the base class returns false, so the keys seen here still reach
    // their widget.
    return QObject::eventFilter(watched, event);
}

} // namespace vk
