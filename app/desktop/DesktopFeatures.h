// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's additions around the game, in the main loop: pause (P, the
// menu, focus loss), mute and volume (M, the menu), the window's scale and
// its remembered place, and the local table of best games. With none of them used, the loop runs the game
// exactly as without them.

#include "app/desktop/AccessControl.h"
#include "app/desktop/PauseControl.h"
#include "app/desktop/SoundControl.h"
#include "app/shell/MainLoop.h"

#include <QObject>

#include <cstdint>
#include <functional>

namespace vk {

class Clock;
class Game;
class GameInput;
class Gamepads;
class LocalScores;
class MainWindow;
class SettingsStore;

class DesktopFeatures final : public QObject, public LoopExtras {
public:
    struct Parts {
        Game& game;
        MainWindow& window;
        SettingsStore& settings;
        GameInput& input;
        Clock& clock;
        // The audio output's loudness (0 to 100) and hold; may be empty.
        std::function<void(int)> setVolume;
        std::function<void(bool)> holdSound;
        // The local table of best games; may be null.
        LocalScores* scores = nullptr;
        // The date a game ends on, UTC as 2026-12-21T01:35:00Z.
        std::function<std::string()> today;
        // Game controllers, polled once a pass; may be null.
        Gamepads* pads = nullptr;
    };

    explicit DesktopFeatures(Parts parts);
    ~DesktopFeatures() override;
    DesktopFeatures(const DesktopFeatures&) = delete;
    DesktopFeatures& operator=(const DesktopFeatures&) = delete;

    bool gameMayTick() override;
    bool carryOut(std::uint16_t command) override;
    void afterCommands() override;
    void afterPass() override;

    PauseControl& pause() { return pauseControl; }
    SoundControl& sound() { return soundControl; }
    AccessControl& access() { return accessControl; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyPressed(int qtKey);
    // As after every dialog: the ticks it held up are dropped, and the
    // World stands still while the key that closed it is let go.
    void afterDialog();

    Parts parts;
    PauseControl pauseControl;
    SoundControl soundControl;
    AccessControl accessControl;
    // The finished game has been offered to the table.
    bool gameOffered = false;
};

} // namespace vk
