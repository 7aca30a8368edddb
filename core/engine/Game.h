// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Game owns the current world and advances it at a fixed 25 ticks per
// second, drawing only the ticks that had to wait for their due time.

#include "core/seams/Clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vk {

class Game;

// What the tick needs of a world. The game world implements it.
class TickedWorld {
public:
    virtual ~TickedWorld() = default;
    virtual void preTick() = 0;
    virtual void updatePhase() = 0;
    virtual void render() = 0;
    virtual bool isFinished() const = 0;
    virtual bool isFrozen() const = 0;
    // On the title screen, where a game can be chosen but not yet played.
    virtual bool showsTitle() const = 0;
    virtual void hold(std::uint32_t ticks) = 0;
    // Before the first tick, which is never drawn: the picture that the first
    // drawn tick will show, drawn without moving anything of the game, so
    // that a window has a picture as soon as it maps.
    virtual void drawFirstPicture() {}
    // A replayed world says, after each tick's update, whether its
    // recording drew that tick; the Game then draws it or not whatever its
    // clock says. Nothing: the clock decides.
    virtual std::optional<bool> recordedDrawing() const { return std::nullopt; }
    // A replayed game is nobody's play: its score enters no table and is
    // offered to no portal.
    virtual bool isReplay() const { return false; }

    // What the score registration reads and resets. A world without a score
    // (a test's) keeps these.
    virtual std::int32_t shownScore() const { return 0; }
    virtual void clearScore() {}
    // Milliseconds of play of this world so far, and of the level in
    // progress, which the world counts only when play leaves it.
    virtual std::uint32_t gamePlayTime() const { return 0; }
    virtual std::uint32_t playTimeInProgress() const { return 0; }
    // What the local table of best games keeps of a finished game.
    virtual std::int32_t shownLevel() const { return 0; }
    virtual std::int32_t chosenCharacter() const { return 0; }
};

class Game {
public:
    static constexpr std::uint32_t tickPeriod = 40; // milliseconds

    // Builds a world for the Game that asks for it.
    using WorldFactory = std::function<std::unique_ptr<TickedWorld>(Game&)>;

    Game(Clock& clock, WorldFactory makeWorld);
    virtual ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void tick();
    void resync();

    TickedWorld& currentWorld() { return *world; }

    // Set by the world or the program; the next tick builds a new world.
    bool newGameRequested = false;
    // The world has finished and is no longer held: its score is final.
    bool gameOver = false;

    // Read-only views of the schedule, for tests and tracing.
    bool isBusy() const { return busy; }
    std::uint32_t ticksSinceBase() const { return tickCount; }
    // Whether the last completed tick was drawn.
    bool lastTickDrawn() const { return lastDrawn; }
    // The clock reading at which the next tick falls due: a loop that cannot
    // sleep (a web page's) runs the tick just before it.
    std::uint32_t nextTickDue() const { return baseTime + tickCount * tickPeriod; }

private:
    std::unique_ptr<TickedWorld> world;
    bool busy = false;
    Clock& clock;
    WorldFactory makeWorld;
    std::uint32_t tickStartTime = 0;
    std::uint32_t baseTime = 0;
    std::uint32_t tickCount = 0;
    bool lastDrawn = false;
};

} // namespace vk
