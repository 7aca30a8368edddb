// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/PauseControl.h"

#include "core/engine/Game.h"
#include "core/graphics/Screen.h"
#include "core/seams/Clock.h"

#include "app/shell/GameInput.h"

namespace vk {

PauseControl::PauseControl(Parts controlParts) : parts(std::move(controlParts)) {}

void PauseControl::requestResume()
{
    if (paused)
        pending = Request::resume;
}

void PauseControl::focusLost()
{
    if (onFocusLoss && !paused)
        pending = Request::pause;
}

bool PauseControl::gameMayTick()
{
    const Request request = pending;
    pending = Request::none;
    // A new game (F1 or the menu) is a wish to play on.
    const bool wantsPlay =
        request == Request::resume || (request == Request::toggle && paused) || parts.game.newGameRequested;
    if (paused && wantsPlay)
        resume();
    else if (!paused && (request == Request::pause || request == Request::toggle))
        pause();
    if (!paused)
        return true;
    parts.clock.sleep(pausedPassPeriod);
    return false;
}

void PauseControl::pause()
{
    paused = true;
    picture.show(parts.screen, parts.screen.paletteToPresent(), caption, hint);
    if (parts.holdSound)
        parts.holdSound(true);
}

void PauseControl::resume()
{
    paused = false;
    picture.hide(parts.screen);
    if (parts.holdSound)
        parts.holdSound(false);
    // The ticks that fell due while paused are dropped, as after a dialog.
    parts.game.resync();
    // The key that ended the pause is not a move in the game.
    parts.input.swallowHeld();
}

} // namespace vk
