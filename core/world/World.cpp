// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/world/World.h"

#include "core/engine/Actor.h"
#include "core/engine/KeyboardController.h"
#include "core/engine/NumberDisplay.h"
#include "core/engine/TileMap.h"
#include "core/graphics/ImageSet.h"
#include "core/graphics/Screen.h"
#include "core/seams/Clock.h"
#include "core/seams/ResourceIds.h"
#include "core/sound/SoundDevice.h"
#include "core/sound/SoundEffect.h"
#include "core/world/BoxRemnant.h"
#include "core/world/Cherry.h"
#include "core/world/Digit.h"
#include "core/world/DigitPanel.h"
#include "core/world/Ghost.h"
#include "core/world/Player.h"
#include "core/world/ProgramObjects.h"
#include "core/world/SlidingBox.h"

#include <array>
#include <limits>

namespace vk {

namespace {

// The order in which every World loads them.
constexpr std::array<int, 12> soundLoadOrder{
    resource::betweenLevelsSound,   resource::caughtSound,       resource::digitFoundSound, resource::halfFoundSound,
    resource::cherrySound,          resource::ghostAppearsSound, resource::boxHitSound,     resource::newGameSound,
    resource::ghostKnockedOutSound, resource::quickStepSound,    resource::strongStepSound, resource::boxOpenedSound};
// Each id must also be in resource::packedImages: for any other, imageSet returns the shared
// unused set, and loadResources would load into that.
constexpr std::array<int, 11> imageLoadOrder{resource::numberDigits,   resource::digitPanel, resource::strongCharacter,
                                             resource::quickCharacter, resource::ghost,      resource::tiles,
                                             resource::cherry,         resource::playScreen, resource::titleScreen,
                                             resource::levelScreen,    resource::digit};

// Stops at the set's own frame count, so a set with fewer frames than asked for is never read past
// its end.
void setFrameBoxes(ImageSet& set, std::int32_t frames, float left, float top, float right, float bottom)
{
    for (std::int32_t i = 0; i < frames && i < set.frameCount(); ++i) {
        Frame* frame = set.frameAt(i);
        frame->boxLeft = left;
        frame->boxTop = top;
        frame->boxRight = right;
        frame->boxBottom = bottom;
    }
}

} // namespace

// The order of the calls matters: createScreenObjects takes frames from the loaded image sets, and
// startLevel reads the level display, resets the digit panel and hands the context to the player
// and ghosts it builds.
World::World(Game& owner, Screen& mainWindow, Clock& timeSource, ProgramObjects& programObjects)
    : game(owner), window(mainWindow), clock(timeSource), program(programObjects)
{
    drawSurface = &window;
    program.playTimes.world = 0;
    // Closes the device a previous World left open.
    program.soundDevice().open();
    // A hold of 0 leaves the World frozen only until the first preTick, which clears it.
    hold(0);
    timing = false;

    random.seed(clock.now());
    context.random = &random;
    context.program = &program;

    loadResources();
    createScreenObjects();
    // A random first choice, 0 or 1, for the layout built next. The title phase can change it and
    // then builds the level again.
    character = random.below(2);
    startLevel();

    palettes.play.loadFromBitmap(program.resources(), resource::playColours);
    palettes.title.loadFromBitmap(program.resources(), resource::titleColours);
    palettes.level.loadFromBitmap(program.resources(), resource::levelColours);

    enablePair(CollisionGroup::ghosts, CollisionGroup::player);
    enablePair(CollisionGroup::player, CollisionGroup::cherries);
    enablePair(CollisionGroup::player, CollisionGroup::digits);
    enablePair(CollisionGroup::ghosts, CollisionGroup::slidingBoxes);

    program.soundEffect(resource::newGameSound).play();
}

World::~World()
{
    score.reset();
    level.reset();
    lives.reset();
    titleBlinker.reset();
    levelBlinker.reset();
    marker.reset();
    digitPanel.reset();
    // The context still points at the score and digit panel destroyed above; a fresh one drops
    // those pointers.
    context = GameContext{};
}

void World::loadResources()
{
    for (const int id : soundLoadOrder)
        program.soundEffect(id).load(program.resources(), id);
    for (const int id : imageLoadOrder)
        program.imageSet(id).load(program.resources(), id);
    // Narrow boxes replace the computed ones: a digit is taken only near its
    // centre, and characters and ghosts touch within 12 pixels.
    setFrameBoxes(program.imageSet(resource::digit), 4, 14.0f, 14.0f, 18.0f, 18.0f);
    // A digit's box spans 14 to 18 and a character's 10 to 22, so the two overlap while their
    // origins are less than 8 pixels apart on both axes.
    setFrameBoxes(program.imageSet(resource::ghost), 8, 10.0f, 10.0f, 22.0f, 22.0f);
    setFrameBoxes(program.imageSet(resource::quickCharacter), 8, 10.0f, 10.0f, 22.0f, 22.0f);
    setFrameBoxes(program.imageSet(resource::strongCharacter), 8, 10.0f, 10.0f, 22.0f, 22.0f);
}

void World::createScreenObjects()
{
    score = std::make_unique<NumberDisplay>(&program.imageSet(resource::numberDigits), &window);
    score->spacing = 1;
    score->alignment = NumberDisplay::alignEnd;
    score->setShown(0);
    score->setPosition(210.0f, 331.0f, 0.0f);

    level = std::make_unique<NumberDisplay>(&program.imageSet(resource::numberDigits), &window);
    // The stored value is one higher than the one shown, so a new game starts with 2, which
    // startLevel turns into 2 + 19 = 21 boxes and 2 ghosts.
    level->setShown(1);

    lives = std::make_unique<NumberDisplay>(&program.imageSet(resource::numberDigits), &window);
    lives->setPosition(295.0f, 363.0f, 0.0f);
    lives->spacing = -10;
    lives->alignment = NumberDisplay::alignEnd;
    lives->setShown(startingLives);

    titleBlinker = std::make_unique<Actor>(program.imageSet(resource::titleScreen).frameAt(1));
    titleBlinker->setBlinkTimes(8, 4);
    titleBlinker->setBlinking(true);
    levelBlinker = std::make_unique<Actor>(program.imageSet(resource::levelScreen).frameAt(1));
    levelBlinker->setBlinkTimes(8, 4);
    levelBlinker->setBlinking(true);
    marker = std::make_unique<Actor>(program.imageSet(resource::titleScreen).frameAt(2));
    marker->setPosition(100.0f, 100.0f, 100.0f);
    titleBlinker->surface = &window;
    levelBlinker->surface = &window;
    marker->surface = &window;

    // The panel takes a reference to the score, so the score must exist first.
    digitPanel = std::make_unique<DigitPanel>(&program.imageSet(resource::digitPanel), *score,
                                              program.soundEffect(resource::digitFoundSound),
                                              program.soundEffect(resource::halfFoundSound));
    digitPanel->surface = &window;
    // The context only borrows these two; the World owns them. Player::openBox creates no digit or
    // cherry while the matching pointer is null.
    context.score = score.get();
    context.digitPanel = digitPanel.get();
}

// Freezes the World for the given number of ticks: with 2, the next two calls of preTick count
// down and return early, and the third thaws it. A new call replaces the count left over and does
// not add to it.
void World::hold(std::uint32_t ticks)
{
    frozen = true;
    holdCount = ticks;
}

std::int32_t World::shownScore() const { return score->shown(); }
void World::clearScore() { score->setShown(0); }

std::uint32_t World::gamePlayTime() const { return program.playTimes.world; }

std::uint32_t World::playTimeInProgress() const { return timing && timingStart != 0 ? clock.now() - timingStart : 0; }

std::int32_t World::shownLives() const { return lives->shown(); }
std::int32_t World::shownLevel() const { return level->shown(); }

void World::preTick()
{
    // Polled before the frozen check, so the keyboard is read during a hold too.
    program.keyboard().poll();
    if (holdCount > 0)
        holdCount -= 1;
    else
        frozen = false;
    if (frozen)
        return;

    // A timingStart of 0 means that the play clock is stopped. It starts on the tick after runPlay
    // sets timing, and once timing is off again the whole span is added to both totals.
    if (timing && timingStart == 0) {
        timingStart = clock.now();
    } else if (!timing && timingStart != 0) {
        const std::uint32_t elapsed = clock.now() - timingStart;
        program.playTimes.world += elapsed;
        program.playTimes.total += elapsed;
        timingStart = 0;
    }

    // Stays at the maximum and does not wrap, since a return to 0 would repeat what a phase does
    // on its first tick, such as setting its palette.
    if (ticksInPhase != std::numeric_limits<std::uint32_t>::max())
        ticksInPhase += 1;
    // A requested phase begins here, before the tick's updatePhase, which therefore sees
    // ticksInPhase at 0 exactly once. Since a frozen tick returns earlier, a request made along
    // with a hold waits until the hold ends.
    if (phase != requestedPhase) {
        // A press reported by this poll is lost with the reset; an arrow
        // still held counts as newly pressed at the next poll.
        program.keyboard().reset();
        timing = false;
        phase = requestedPhase;
        ticksInPhase = 0;
    }
    purgeAll();
}

void World::updatePhase()
{
    const KeyboardController& keys = program.keyboard();
    // finished is set together with a hold, so a press asks for a new game only after that hold
    // has run out.
    if (finished && !frozen && (keys.firePressed != 0 || keys.startPressed != 0))
        game.newGameRequested = true;
    if (finished || frozen)
        return;

    switch (phase) {
    case phaseTitle: runTitle(); break;
    case phaseBetweenLevels: runBetweenLevels(); break;
    case phasePlay: runPlay(); break;
    case phaseGameOver:
        finished = true;
        hold(gameOverHold);
        if (player != nullptr)
            player->setBlinking(false);
        break;
    default: break;
    }
}

void World::runTitle()
{
    const KeyboardController& keys = program.keyboard();
    if (ticksInPhase == 0)
        window.setPalette(&palettes.title);
    // The choice wraps round: left from 0 gives 1 and right from 1 gives 0, so either arrow
    // switches to the other character.
    if (keys.horizontalPressed < 0)
        character -= 1;
    else if (keys.horizontalPressed > 0)
        character += 1;
    if (character < 0)
        character = 1;
    else if (character > 1)
        character = 0;
    if (keys.startPressed != 0 || keys.firePressed != 0) {
        // The layout already there was built for an earlier choice of character, so it is replaced
        // by one with the character chosen now.
        startLevel();
        requestedPhase = phasePlay;
    }
}

void World::runBetweenLevels()
{
    const KeyboardController& keys = program.keyboard();
    if (ticksInPhase == 0) {
        window.setPalette(&palettes.level);
        program.soundEffect(resource::betweenLevelsSound).play();
    }
    if (keys.startPressed != 0 || keys.firePressed != 0) {
        requestedPhase = phasePlay;
        // runPlay has already raised the level display, so this builds the next level, and it
        // clears levelComplete.
        startLevel();
    }
}

void World::runPlay()
{
    if (ticksInPhase == 0)
        window.setPalette(&palettes.play);
    timing = true;
    // The catch was followed by a hold, so the new layout comes on the first play tick after it.
    // startLevel clears the flag and builds a new player. After the last life the phase changes
    // first, and the old layout stays.
    if (playerCaught)
        startLevel();
    // Once the player is hit or the level is complete, nothing moves any more. Otherwise the order
    // is fixed: objects move, then collisions are found, then step reacts to them, as Player::step
    // does with hit.
    if (!player->hit && !levelComplete) {
        objects.updateAll();
        collisionPass();
        objects.stepAll();
    }
    takeSpawned();
    // Set at the end of an earlier tick, so the points come one tick after the last digit. The
    // hold and the phase change keep this block from running twice for one level.
    if (levelComplete) {
        score->addShown(levelPoints);
        level->addShown(1);
        hold(levelCompleteHold);
        requestedPhase = phaseBetweenLevels;
        player->walking = false;
    }
    // Runs once per catch: the hold freezes play, and the next play tick starts with a new player.
    // With one life left the display falls to 0, and the check below asks for the game over phase.
    if (player->hit) {
        program.soundEffect(resource::caughtSound).play();
        lives->addShown(-1);
        playerCaught = true;
        hold(caughtHold);
    }
    if (shownLives() <= 0) {
        hold(caughtHold);
        requestedPhase = phaseGameOver;
    }
    if (digitPanel->isComplete())
        levelComplete = true;
}

void World::takeSpawned()
{
    // The returned list lives until the loop ends, and each object in it passes to the World, in
    // the order the player created them.
    for (auto& object : player->takeSpawned())
        add(std::move(object));
}

} // namespace vk
