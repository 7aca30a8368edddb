// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/Actor.h"
#include "core/engine/NumberDisplay.h"
#include "core/world/tests/WorldHarness.h"

namespace vk::testing {
namespace {

// Compares single pixels of the finished picture with the colours of the fixture images, so a
// check tells which frame lies at that point. State is set first and a tick then draws it; the
// first tick of a game is not drawn, so ticks give a picture from the second on, while
// drawFirstPicture gives one before any tick. The number displays hold one more than they show, so
// set takes the shown number plus one.
class WorldScreens : public WorldHarness {};

TEST_F(WorldScreens, TheFirstDrawnTickShowsTheTitleWithTheMarkerOverTheChosenCharacter)
{
    tick();
    EXPECT_FALSE(game->lastTickDrawn());
    tick();
    ASSERT_TRUE(game->lastTickDrawn());
    EXPECT_EQ(&screen.paletteToPresent(), &world().titlePalette());
    // The marker lies at x 120 for character 0 and at 280 for character 1; the other place must
    // show the plain title background.
    const int markerX = world().character == 0 ? 120 : 280;
    const int otherX = world().character == 0 ? 280 : 120;
    EXPECT_EQ(pixelAt(markerX, 100), fixtureColour(resource::titleScreen, 2));
    EXPECT_EQ(pixelAt(otherX, 100), fixtureColour(resource::titleScreen, 0));
    EXPECT_EQ(pixelAt(5, 5), fixtureColour(resource::titleScreen, 0));
    // The prompt strip blinks from its first draw: 8 shown, 4 hidden.
    EXPECT_EQ(pixelAt(90, 386), fixtureColour(resource::titleScreen, 1));
}

TEST_F(WorldScreens, TheFirstPictureIsTheFirstDrawnTicksAndMovesNothing)
{
    world().drawFirstPicture();
    EXPECT_EQ(&screen.paletteToPresent(), &world().titlePalette());
    // A copy, since later ticks draw into the same pixels.
    const std::vector<std::uint8_t> first(screen.pixels, screen.pixels + screen.pixelCount);
    const std::int32_t currentBefore = imageSet(resource::titleScreen).currentIndex;
    // The ticks that follow run as without it: the hand bobs from its start,
    // the strip blinks from its first draw, the sets' current frames stay.
    tick();
    EXPECT_EQ(imageSet(resource::titleScreen).currentIndex, currentBefore);
    tick();
    ASSERT_TRUE(game->lastTickDrawn());
    EXPECT_EQ(std::vector<std::uint8_t>(screen.pixels, screen.pixels + screen.pixelCount), first);
    // The reading after the first drawn tick opens both lists, so the 12 ticks below make 13
    // entries.
    std::vector<std::int32_t> heights{world().selectionMarker().iy};
    std::vector<bool> stripShown{pixelAt(90, 386) == fixtureColour(264, 1)};
    for (int i = 0; i < 12; ++i) {
        tick();
        heights.push_back(world().selectionMarker().iy);
        stripShown.push_back(pixelAt(90, 386) == fixtureColour(264, 1));
    }
    EXPECT_EQ(heights, (std::vector<std::int32_t>{100, 107, 114, 121, 128, 135, 135, 128, 121, 114, 107, 100, 100}));
    EXPECT_EQ(stripShown,
              (std::vector<bool>{true, true, true, true, true, true, true, false, false, false, false, true, true}));
}

TEST_F(WorldScreens, TheMarkerBobsOneStepPerDrawnFrame)
{
    tick();
    std::vector<std::int32_t> heights;
    for (int i = 0; i < 13; ++i) {
        tick();
        heights.push_back(world().selectionMarker().iy);
    }
    // Five steps of 7 lead from 100 to 135 and each end is held for two frames. The cycle is 12
    // frames long, so the thirteenth reading starts it again.
    EXPECT_EQ(heights, (std::vector<std::int32_t>{100, 107, 114, 121, 128, 135, 135, 128, 121, 114, 107, 100, 100}));
}

TEST_F(WorldScreens, ThePlayScreenShowsBoardPortraitPanelAndNumbers)
{
    startPlaying();
    world().scoreDisplay().set(1235); // 1234 points
    tick();
    const int character = world().character;
    EXPECT_EQ(pixelAt(221, 345), fixtureColour(resource::playScreen, 1 + character));
    EXPECT_EQ(pixelAt(5, 330), fixtureColour(resource::playScreen, 0));
    // Score 1234 ends at x 210: digits at 142, 159, 176 and 193.
    EXPECT_EQ(pixelAt(143, 332), fixtureColour(resource::numberDigits, 1));
    EXPECT_EQ(pixelAt(194, 332), fixtureColour(resource::numberDigits, 4));
    EXPECT_EQ(pixelAt(290, 364), fixtureColour(resource::numberDigits, 3));
    // Six places not found, the first centred at (108, 379).
    EXPECT_EQ(pixelAt(103, 368), fixtureColour(resource::digitPanel, 1));
    EXPECT_EQ(pixelAt(143, 368), fixtureColour(resource::digitPanel, 3));
    // Boxes where the board has them, the background elsewhere.
    for (std::int32_t r = 0; r < boardCells; ++r) {
        // Column 0, where the player starts, is not compared. One pixel just inside each cell's
        // corner is read: for cell (4, 2) that is (129, 65).
        for (std::int32_t c = 1; c < boardCells; ++c) {
            const std::uint8_t expected =
                board().cellAt(c, r) == 1 ? fixtureColour(resource::tiles, 1) : fixtureColour(resource::playScreen, 0);
            ASSERT_EQ(pixelAt(32 * c + 1, 32 * r + 1), expected) << c << ", " << r;
        }
    }
}

TEST_F(WorldScreens, BetweenLevelsTheSloganFollowsTheLevelAboutToBePlayed)
{
    struct Case {
        std::int32_t shownLevel;
        int frame;
    };
    // The three cases fit 2 + level % 6: level 2 gives frame 4, level 6 wraps to 2 and level 7
    // gives 3.
    const Case cases[] = {{2, 4}, {6, 2}, {7, 3}};
    startPlaying();
    clearBoard();
    world().levelComplete = true;
    tick(42);
    ASSERT_EQ(world().phase, World::phaseBetweenLevels);
    for (const Case& c : cases) {
        // The slogan is drawn from the display's current value, so the level can be changed
        // without leaving the phase.
        world().levelDisplay().set(c.shownLevel + 1);
        tick();
        EXPECT_EQ(pixelAt(5, 5), fixtureColour(resource::levelScreen, 0));
        EXPECT_EQ(pixelAt(5, 65), fixtureColour(resource::levelScreen, c.frame)) << "level " << c.shownLevel;
    }
}

TEST_F(WorldScreens, TheGameOverCaptionLiesOverThePlayScreen)
{
    startPlaying();
    clearBoard();
    // A stored 1 shows no lives, which ends the game without a catch; the 32 ticks match T to T+31
    // of a last catch.
    world().livesDisplay().set(1);
    tick(32);
    ASSERT_EQ(world().phase, World::phaseGameOver);
    EXPECT_EQ(&screen.paletteToPresent(), &world().playPalette());
    // The caption is frame 3 of the play screen's own images, which is why the play palette stays
    // in use.
    EXPECT_EQ(pixelAt(69, 133), fixtureColour(resource::playScreen, 3));
    EXPECT_EQ(pixelAt(5, 5), fixtureColour(resource::playScreen, 0));
}

} // namespace
} // namespace vk::testing
