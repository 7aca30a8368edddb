// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One game, from the title screen and the choice of character through the
// levels and the screens between them to the game-over picture. The Game
// builds a World for every new game and calls preTick, updatePhase and (on
// drawn ticks) render once per tick.

#include "core/engine/Game.h"
#include "core/engine/Scene.h"
#include "core/graphics/Palette.h"
#include "core/world/GameContext.h"
#include "core/world/Random.h"

#include <cstdint>
#include <memory>

namespace vk {

class Actor;
class Clock;
class DigitPanel;
class NumberDisplay;
class Player;
class ProgramObjects;
class Screen;
class TileMap;

class World : public Scene, public TickedWorld {
public:
    // Only between construction and the first preTick.
    static constexpr std::int32_t phaseNone = -1;
    static constexpr std::int32_t phaseTitle = 0;
    static constexpr std::int32_t phaseBetweenLevels = 1;
    static constexpr std::int32_t phasePlay = 2;
    static constexpr std::int32_t phaseGameOver = 3;

    static constexpr std::int32_t startingLives = 3;
    // Ticks the World stands still after a completed level, a catch (the
    // last one included) and before the game-over picture takes a key.
    static constexpr std::uint32_t levelCompleteHold = 40;
    static constexpr std::uint32_t caughtHold = 30;
    static constexpr std::uint32_t gameOverHold = 40;
    // For a completed level.
    static constexpr std::int32_t levelPoints = 100;

    // Loads the game's pictures and sounds into the program's objects, lays
    // out a first level behind the title screen and seeds the random numbers
    // from the clock. Everything is drawn into the window, which gets each
    // screen's palette when the screen begins.
    World(Game& game, Screen& window, Clock& clock, ProgramObjects& program);
    ~World() override;

    void preTick() override;
    void updatePhase() override;
    void render() override;
    bool isFinished() const override { return finished; }
    bool isFrozen() const override { return frozen; }
    bool showsTitle() const override { return phase == phaseTitle; }
    void drawFirstPicture() override;
    // Frozen for the next n preTicks; runs again at the one after.
    void hold(std::uint32_t ticks) override;

    // A registered score leaves the display at 0.
    void clearScore() override;
    std::uint32_t gamePlayTime() const override;
    std::uint32_t playTimeInProgress() const override;

    // Empties the lists and lays out the current level afresh.
    void startLevel();

    // The numbers as the displays show them (stored values minus one).
    std::int32_t shownScore() const override;
    std::int32_t shownLives() const;
    std::int32_t shownLevel() const override;
    std::int32_t chosenCharacter() const override { return character; }

    NumberDisplay& scoreDisplay() { return *score; }
    NumberDisplay& livesDisplay() { return *lives; }
    NumberDisplay& levelDisplay() { return *level; }
    const Palette& titlePalette() const { return palettes.title; }
    const Palette& playPalette() const { return palettes.play; }
    const Palette& levelPalette() const { return palettes.level; }
    // The hand that points at the chosen character on the title screen.
    const Actor& selectionMarker() const { return *marker; }
    // The phase that the next preTick changes to.
    std::int32_t nextPhase() const { return requestedPhase; }
    // Ticks the World stays frozen for.
    std::uint32_t holdTicksLeft() const { return holdCount; }
    // What the objects of this World reach of it.
    GameContext& gameContext() { return context; }

    // The flags that the phases and the tick read and set.
    bool finished = false;
    bool frozen = false;
    std::int32_t phase = phaseNone;
    std::uint32_t ticksInPhase = 0;
    bool levelComplete = false;
    bool playerCaught = false;
    // 0 the strong character, 1 the quick one.
    std::int32_t character = 0;

    // The level: the board lives in the lists, the other two grids here.
    TileMap* board = nullptr;
    std::unique_ptr<TileMap> contentsGrid;
    std::unique_ptr<TileMap> damageGrid;
    Player* player = nullptr;
    std::unique_ptr<DigitPanel> digitPanel;

private:
    void loadResources();
    void createScreenObjects();
    void runTitle();
    void runBetweenLevels();
    void runPlay();
    void takeSpawned();
    void renderTitle();
    void renderBetweenLevels();
    void renderPlay();

    Game& game;
    Screen& window;
    Clock& clock;
    ProgramObjects& program;

    std::int32_t requestedPhase = 0;
    std::uint32_t holdCount = 0;
    // Play time runs while `timing`, from the clock reading `timingStart`.
    bool timing = false;
    std::uint32_t timingStart = 0;

    struct Palettes {
        Palette title;
        Palette play;
        Palette level;
    } palettes;
    std::unique_ptr<NumberDisplay> score;
    std::unique_ptr<NumberDisplay> level;
    std::unique_ptr<NumberDisplay> lives;
    std::unique_ptr<Actor> titleBlinker;
    std::unique_ptr<Actor> levelBlinker;
    std::unique_ptr<Actor> marker;
    // The marker bobs up first.
    bool markerMovingUp = true;

    Random random;
    GameContext context;
};

} // namespace vk
