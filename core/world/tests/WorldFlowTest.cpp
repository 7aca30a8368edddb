// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/NumberDisplay.h"
#include "core/sound/SoundEffect.h"
#include "core/world/Digit.h"
#include "core/world/DigitPanel.h"
#include "core/world/tests/WorldHarness.h"

namespace vk::testing {
namespace {

// Follows a World through its phases: title, play, the screen between levels, game over and the
// new game after it. Many tests set the state just before a change by hand, such as the digit
// count or the lives, then count ticks to pin down when phase, score, palette and sound follow. T
// names the tick in which the last digit is taken or the player is caught, and later ticks are
// counted from it. Fire and start act on fresh presses, so a held key must be released and a tick
// run before it counts again.
class WorldFlow : public WorldHarness {
protected:
    // A digit on the player, taken at the next tick's passes.
    void putDigitOnPlayer()
    {
        auto digit = std::make_unique<Digit>(&imageSet(resource::digit), *world().digitPanel);
        digit->setPosition(player().x, player().y, 98.0f);
        world().add(std::move(digit));
    }

    // A dangerous ghost on the player, which catches it at the next tick.
    void putGhostOnPlayer() { addActiveGhost(cellColumn(player()), cellRow(player()), 1); }

    void startEmptyLevel()
    {
        startPlaying();
        clearBoard();
        tick();
    }
};

TEST_F(WorldFlow, ConstructionLoadsEverythingAndGreetsWithItsSound)
{
    EXPECT_EQ(world().phase, World::phaseNone);
    EXPECT_EQ(sounds, std::vector<int>{resource::newGameSound});
    for (const int id : resource::waves)
        EXPECT_TRUE(soundEffect(id).isLoaded()) << id;
    EXPECT_EQ(imageSet(resource::levelScreen).frameCount(), 8);
    // The written collision boxes, not the computed ones.
    const Frame* digit = imageSet(resource::digit).frameAt(3);
    EXPECT_EQ(digit->boxLeft, 14.0f);
    EXPECT_EQ(digit->boxBottom, 18.0f);
    const Frame* ghost = imageSet(resource::ghost).frameAt(7);
    EXPECT_EQ(ghost->boxTop, 10.0f);
    EXPECT_EQ(ghost->boxRight, 22.0f);
    EXPECT_EQ(world().shownScore(), 0);
    EXPECT_EQ(world().shownLives(), 3);
    EXPECT_EQ(world().shownLevel(), 1);
    EXPECT_TRUE(world().pairEnabled(1, 15));
    EXPECT_TRUE(world().pairEnabled(4, 15));
    EXPECT_TRUE(world().pairEnabled(9, 15));
    EXPECT_TRUE(world().pairEnabled(1, 2));
    EXPECT_FALSE(world().pairEnabled(2, 15));
}

TEST_F(WorldFlow, ArrowsSwitchTheCharacterOncePerPress)
{
    struct Case {
        Key key;
        std::int32_t from;
        std::int32_t to;
    };
    // Either arrow swaps 0 and 1, wrapping at both ends, and holding it for five ticks counts as
    // one press.
    const Case cases[] = {{Key::Left, 0, 1}, {Key::Left, 1, 0}, {Key::Right, 0, 1}, {Key::Right, 1, 0}};
    tick();
    for (const Case& c : cases) {
        world().character = c.from;
        keys.press(c.key);
        tick(5);
        EXPECT_EQ(world().character, c.to);
        keys.release(c.key);
        // The release has to be seen by a tick, or the next press of the same key would not be a
        // fresh one.
        tick();
    }
}

TEST_F(WorldFlow, FireOnTheTitleStartsLevelOneWithASecondLayout)
{
    EXPECT_FALSE(world().showsTitle()) << "before the first tick";
    tick();
    EXPECT_TRUE(world().showsTitle());
    const std::vector<std::int32_t> behindTitle = board().cells;
    tap(Key::Space);
    // The layout is made at once; the play screen begins with the next tick.
    EXPECT_EQ(world().phase, World::phaseTitle);
    EXPECT_TRUE(world().showsTitle());
    EXPECT_NE(board().cells, behindTitle);
    tick();
    EXPECT_EQ(world().phase, World::phasePlay);
    EXPECT_FALSE(world().showsTitle());
    EXPECT_EQ(world().ticksInPhase, 0u);
    EXPECT_EQ(&screen.paletteToPresent(), &world().playPalette());
}

// The key is down before the first tick, which enters the title; that uses up the press, and
// holding on does not start the game. It takes a release, a tick and a new press.
TEST_F(WorldFlow, StartOnTheTitleStartsTooButNotOnItsEnteringTick)
{
    keys.press(Key::Return);
    tick(3);
    EXPECT_EQ(world().phase, World::phaseTitle) << "the press on the entering tick is lost";
    keys.release(Key::Return);
    tick();
    tap(Key::Return);
    tick();
    EXPECT_EQ(world().phase, World::phasePlay);
}

// Unlike the start key, an arrow pressed on the entering tick is not lost but takes effect one
// tick later.
TEST_F(WorldFlow, AnArrowHeldFromTheEnteringTickCountsAtTheNextPoll)
{
    const std::int32_t chosen = world().character;
    keys.press(Key::Left);
    tick();
    EXPECT_EQ(world().character, chosen);
    tick();
    EXPECT_EQ(world().character, 1 - chosen);
}

TEST_F(WorldFlow, TheLastDigitEndsTheLevelAfterTheHold)
{
    startEmptyLevel();
    world().digitPanel->digitCount = DigitPanel::allFound - 1;
    putDigitOnPlayer();
    tick(); // T: the sixth digit
    EXPECT_EQ(world().shownScore(), 5);
    EXPECT_TRUE(world().levelComplete);
    EXPECT_FALSE(world().frozen);
    tick(); // T+1: the level's points, then the hold
    // The digit gave 5 points and finishing level 1 adds 100, hence 105; the level shown moves on
    // at once, well before the screen changes.
    EXPECT_EQ(world().shownScore(), 105);
    EXPECT_EQ(world().shownLevel(), 2);
    EXPECT_TRUE(world().frozen);
    EXPECT_FALSE(player().walking);
    sounds.clear();
    tick(40); // T+2 to T+41
    EXPECT_EQ(world().phase, World::phasePlay);
    EXPECT_TRUE(sounds.empty());
    tick(); // T+42
    EXPECT_EQ(world().phase, World::phaseBetweenLevels);
    EXPECT_EQ(sounds, std::vector<int>{resource::betweenLevelsSound});
    EXPECT_EQ(&screen.paletteToPresent(), &world().levelPalette());

    tap(Key::Space);
    tick();
    EXPECT_EQ(world().phase, World::phasePlay);
    // Level 2 is laid out with one box more than the 21 of level 1, and the digit count is back at
    // 0.
    EXPECT_EQ(boxesOnBoard(), 22);
    EXPECT_EQ(countInLists<Ghost>(), 3);
    EXPECT_EQ(world().digitPanel->digitsFound(), 0);
}

TEST_F(WorldFlow, FireHeldIntoTheScreenBetweenLevelsMustBePressedAnew)
{
    startEmptyLevel();
    // Setting the flag by hand skips the digit, so the first of the 41 ticks is T+1 and the last
    // is T+41, the end of the hold.
    world().levelComplete = true;
    tick(41); // the points, then 40 frozen ticks
    keys.press(Key::Space);
    tick(); // the entering tick of the screen between levels
    ASSERT_EQ(world().phase, World::phaseBetweenLevels);
    tick(10);
    EXPECT_EQ(world().phase, World::phaseBetweenLevels);
    keys.release(Key::Space);
    tick();
    tap(Key::Space);
    tick();
    EXPECT_EQ(world().phase, World::phasePlay);
}

TEST_F(WorldFlow, ACatchCostsALifeAndLaysTheLevelOutAfresh)
{
    startEmptyLevel();
    world().digitPanel->digitCount = 20;
    putGhostOnPlayer();
    // Kept to tell that the frozen player is still the same object; it is not read again once T+31
    // brings a new one.
    Player* caught = world().player;
    tick(); // T
    EXPECT_TRUE(caught->hit);
    EXPECT_TRUE(world().playerCaught);
    EXPECT_EQ(world().shownLives(), 2);
    EXPECT_EQ(soundCount(resource::caughtSound), 1);
    EXPECT_TRUE(caught->blinking);
    tick(30); // T+1 to T+30: the caught player stays on screen
    EXPECT_TRUE(world().frozen);
    EXPECT_EQ(world().player, caught);
    tick(); // T+31
    EXPECT_FALSE(world().frozen);
    EXPECT_FALSE(player().blinking) << "a new player";
    EXPECT_FALSE(world().playerCaught);
    EXPECT_EQ(world().phase, World::phasePlay);
    EXPECT_EQ(world().shownLevel(), 1);
    EXPECT_EQ(world().digitPanel->digitsFound(), 0);
    EXPECT_EQ(boxesOnBoard(), 21);
}

TEST_F(WorldFlow, ACatchInTheTickOfTheLastDigitLosesTheCompletion)
{
    startEmptyLevel();
    world().digitPanel->digitCount = DigitPanel::allFound - 1;
    putDigitOnPlayer();
    // Both lie on the player in the same tick. The digit's 5 points stay, but the catch wins: no
    // 100 points, no level 2 and no digits kept.
    putGhostOnPlayer();
    tick();
    EXPECT_TRUE(world().playerCaught);
    EXPECT_EQ(world().shownScore(), 5);
    tick(31);
    EXPECT_EQ(world().phase, World::phasePlay);
    EXPECT_FALSE(world().levelComplete);
    EXPECT_EQ(world().shownScore(), 5);
    EXPECT_EQ(world().shownLevel(), 1);
    EXPECT_EQ(world().digitPanel->digitsFound(), 0);
}

TEST_F(WorldFlow, TheLastCatchEndsTheGameAndOnlyAFreshPressAfterTheHoldRestarts)
{
    startEmptyLevel();
    // The display holds one more than it shows, so 2 stands for one life and the catch leaves 0.
    world().livesDisplay().set(2);
    putGhostOnPlayer();
    tick(); // T
    EXPECT_EQ(world().shownLives(), 0);
    EXPECT_EQ(world().nextPhase(), World::phaseGameOver);
    tick(30);
    EXPECT_EQ(world().phase, World::phasePlay);
    tick(); // T+31
    // T+31 changes the phase and sets finished; gameOver waits for a hold of its own, 41 ticks
    // more, to T+72.
    EXPECT_EQ(world().phase, World::phaseGameOver);
    EXPECT_TRUE(world().finished);
    EXPECT_FALSE(player().blinking);
    EXPECT_FALSE(game->gameOver);
    tick(20);
    keys.press(Key::Space); // during the hold: no effect, and still held after it
    tick(20);               // T+52 to T+71
    EXPECT_FALSE(game->gameOver);
    tick(); // T+72
    EXPECT_TRUE(game->gameOver);
    EXPECT_FALSE(game->newGameRequested);
    // Space has been down since the hold, so it is not a fresh press and the ended game stays.
    tick(5);
    EXPECT_TRUE(world().finished) << "still the ended game";
    keys.release(Key::Space);
    tick();
    tap(Key::Space);
    // The press only raises the request; the next tick brings the new World, which enters the
    // title and plays its sound in that same tick.
    EXPECT_TRUE(game->newGameRequested);
    sounds.clear();
    tick();
    EXPECT_FALSE(world().finished);
    EXPECT_FALSE(game->gameOver);
    EXPECT_EQ(world().phase, World::phaseTitle);
    EXPECT_EQ(world().shownLives(), 3);
    EXPECT_EQ(world().shownScore(), 0);
    EXPECT_EQ(sounds, std::vector<int>{resource::newGameSound});
}

// Play time is booked in one go, not tick by tick: it stays 0 through the points, the hold and the
// first tick between levels, then takes the whole span, hold included. The total is checked by its
// gain.
TEST_F(WorldFlow, PlayTimeRunsFromTheFirstPlayTickUntilThePhaseHasLeftPlay)
{
    startPlaying(); // tick 2 is the first of play
    clearBoard();
    EXPECT_EQ(objects.playTimes.world, 0u);
    const std::uint32_t startedAt = clock.now() + Game::tickPeriod; // read by tick 3
    const std::uint32_t totalBefore = objects.playTimes.total;
    world().levelComplete = true;
    tick(42); // the points, the hold, and the screen between levels
    ASSERT_EQ(world().phase, World::phaseBetweenLevels);
    EXPECT_EQ(objects.playTimes.world, 0u);
    tick(); // the first unfrozen tick after the phase has left play
    const std::uint32_t stoppedAt = clock.now();
    EXPECT_EQ(objects.playTimes.world, stoppedAt - startedAt);
    EXPECT_EQ(objects.playTimes.total - totalBefore, stoppedAt - startedAt);
    tick(10);
    EXPECT_EQ(objects.playTimes.world, stoppedAt - startedAt);
}

} // namespace
} // namespace vk::testing
