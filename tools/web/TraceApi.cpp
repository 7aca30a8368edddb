// SPDX-License-Identifier: GPL-3.0-or-later
// The browser game's module traced as the headless runner traces a game: for
// the replay of the golden demos under node and the page's own tests.

#include "core/engine/Game.h"
#include "core/world/World.h"

#include "platform/web/WebApi.h"
#include "platform/web/WebGame.h"

#include "tools/sim/TraceLine.h"

#include <emscripten/emscripten.h>

using vk::web::currentGame;
using vk::web::handOut;

extern "C" {

// One tick of the replayed script and its line of --trace; empty when there
// is no script.
EMSCRIPTEN_KEEPALIVE const char* vk_replay_step()
{
    vk::web::WebGame& game = currentGame();
    const std::uint64_t tick = game.ticksRun();
    if (!game.replayStep())
        return handOut({});
    return handOut(vk::sim::traceLine(tick, game.currentGame(), game.world(), game.takeSounds(), false));
}

// The last tick's state with the grids, as --dump writes it.
EMSCRIPTEN_KEEPALIVE const char* vk_replay_dump()
{
    vk::web::WebGame& game = currentGame();
    const std::uint64_t ticks = game.ticksRun();
    return handOut(vk::sim::traceLine(ticks == 0 ? 0 : ticks - 1, game.currentGame(), game.world(), {}, true));
}

// The live game's state as a trace line (the page's tests read it).
EMSCRIPTEN_KEEPALIVE const char* vk_state()
{
    vk::web::WebGame& game = currentGame();
    const std::uint64_t ticks = game.ticksRun();
    return handOut(vk::sim::traceLine(ticks == 0 ? 0 : ticks - 1, game.currentGame(), game.world(), {}, false));
}

} // extern "C"
