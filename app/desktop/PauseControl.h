// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pausing the game: P, the menu item, or the window losing the focus stop
// the ticks, as an open dialog does; the picture stays, dimmed, with a
// caption. Any key goes on, and the ticks that fell due meanwhile are
// dropped, not run back to back. Requests made while the window handles its
// events take effect at the start of the next pass of the main loop, when
// the keys pressed with them have reached the key state.

#include "core/graphics/PausedPicture.h"

#include <cstdint>
#include <functional>

namespace vk {

class Clock;
class Game;
class GameInput;
class Screen;

class PauseControl {
public:
    static constexpr const char* caption = "PAUS/PAUSED";
    // Which key goes on, under the caption.
    static constexpr const char* hint = "VALFRI TANGENT/ANY KEY";
    // How long a paused pass waits, so that the paused program stays idle
    // but answers its window at once.
    static constexpr std::uint32_t pausedPassPeriod = 10; // milliseconds

    struct Parts {
        Game& game;
        Screen& screen;
        GameInput& input;
        Clock& clock;
        // Holds (true) or lets go on (false) the sounds still sounding.
        std::function<void(bool)> holdSound;
    };

    explicit PauseControl(Parts parts);

    void requestToggle() { pending = Request::toggle; }
    void requestPause() { pending = Request::pause; }
    // A key was pressed: goes on if paused.
    void requestResume();
    // The window lost the focus or was minimised.
    void focusLost();

    void setPauseOnFocusLoss(bool on) { onFocusLoss = on; }
    bool pausesOnFocusLoss() const { return onFocusLoss; }
    bool isPaused() const { return paused; }

    // At the start of every pass: carries out what was asked for. False
    // while the game is paused, after waiting one paused pass.
    bool gameMayTick();

private:
    enum class Request { none, pause, resume, toggle };
    void pause();
    void resume();

    Parts parts;
    PausedPicture picture;
    Request pending = Request::none;
    bool paused = false;
    bool onFocusLoss = true;
};

} // namespace vk
