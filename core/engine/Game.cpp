// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/Game.h"

#include <utility>

namespace vk {

namespace {

// Clears the busy flag however the scope is left, so that a world factory
// that throws does not leave every later tick refused.
class BusyScope {
public:
    explicit BusyScope(bool& flag) : busyFlag(flag) { busyFlag = true; }
    ~BusyScope() { busyFlag = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& busyFlag;
};

} // namespace

Game::Game(Clock& gameClock, WorldFactory factory) : clock(gameClock), makeWorld(std::move(factory))
{
    BusyScope scope(busy);
    if (makeWorld) {
        world = makeWorld(*this);
    }
    tickStartTime = baseTime = clock.now();
    tickCount = 0;
}

Game::~Game() = default;

void Game::tick()
{
    // A tick entered from inside another one (a callback that ends up here)
    // is ignored: running it would nest a world update inside an update.
    if (busy) {
        return;
    }
    BusyScope scope(busy);

    tickStartTime = clock.now();
    const std::uint32_t due = tickCount * tickPeriod;
    const std::uint32_t elapsed = tickStartTime - baseTime;
    if (due > elapsed) {
        clock.sleep(due - elapsed);
    }

    if (newGameRequested) {
        // The old world goes before the new one is built: both would
        // otherwise share the program's image sets and sounds at once.
        world.reset();
        if (makeWorld) {
            world = makeWorld(*this);
        }
        tickStartTime = baseTime = clock.now();
        tickCount = 0;
        newGameRequested = false;
        gameOver = false;
    }

    lastDrawn = false;
    if (world) {
        world->preTick();
        world->updatePhase();
        // Drawn only when this tick had to wait: a late game keeps its
        // speed and drops pictures instead. A replay draws as its
        // recording did, or it would run a different game: animations
        // advance only on drawn ticks.
        const bool onTime = tickCount * tickPeriod > tickStartTime - baseTime;
        if (world->recordedDrawing().value_or(onTime)) {
            world->render();
            lastDrawn = true;
        }
        if (world->isFinished() && !world->isFrozen()) {
            gameOver = true;
        }
    }
    ++tickCount;
}

void Game::resync() { tickCount = (clock.now() - baseTime) / tickPeriod; }

} // namespace vk
