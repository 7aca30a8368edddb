// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/world/BoxRemnant.h"
#include "core/world/Cherry.h"
#include "core/world/Digit.h"
#include "core/world/SlidingBox.h"
#include "core/world/tests/WorldHarness.h"

namespace vk::testing {
namespace {

// Drives the player through whole game ticks and checks what walking, turning, hitting, pushing
// and touching do to its position, the board grids, the object lists and the sounds. Each test
// reaches play through startEmpty, lays out the cells it needs, presses keys, ticks and reads the
// state. The first tick of startEmpty enters the title, so the character is set after it and
// before fire; the last one purges the ghosts that clearBoard marked dead. Facing 0 is right, 1
// down and 3 up.
class PlayerMoves : public WorldHarness {
protected:
    // Level 1 with the given character, on an empty board.
    void startEmpty(std::int32_t character)
    {
        tick();
        world().character = character;
        tap(Key::Space);
        tick();
        clearBoard();
        tick();
    }

    // A fresh press of fire, and the tick that sees it released.
    void fireAt()
    {
        tap(Key::Space);
        tick();
    }
};

struct CharacterCase {
    std::int32_t character;
    std::int32_t pixelsPerTick;
    int footstep;
    int footstepsIn20Ticks;
};
const CharacterCase characterCases[] = {{0, 3, resource::strongStepSound, 3}, {1, 5, resource::quickStepSound, 4}};

TEST_F(PlayerMoves, EachCharacterWalksAtItsOwnSpeedAndStepsAtItsOwnPace)
{
    for (const CharacterCase& c : characterCases) {
        startEmpty(c.character);
        sounds.clear();
        keys.press(Key::Down);
        // Four ticks give 16 + 4 * 3 = 28 for character 0 and 16 + 4 * 5 = 36 for character 1; the
        // 16 below complete the 20 ticks of the footstep count.
        tick(4);
        EXPECT_EQ(player().iy, 16 + 4 * c.pixelsPerTick);
        EXPECT_EQ(player().ix, 16);
        EXPECT_EQ(player().facing, 1);
        tick(16);
        EXPECT_EQ(soundCount(c.footstep), c.footstepsIn20Ticks) << "character " << c.character;
        keys.release(Key::Down);
        // The character is chosen on the title, so the next case needs a new World, which the
        // following tick puts in place.
        game->newGameRequested = true;
        tick();
    }
}

TEST_F(PlayerMoves, TurnsOnlyAtACellCentreWithinTheTickThatReachesIt)
{
    startEmpty(0);
    keys.press(Key::Right);
    tick(5);
    ASSERT_EQ(player().ix, 31);
    keys.press(Key::Down); // the newer arrow wins, but only at the next centre
    tick(5);
    EXPECT_EQ(player().ix, 46);
    EXPECT_EQ(player().iy, 16);
    // The centre is at 48, 2 pixels on: a step of 3 spends 2 reaching it and the third going down,
    // so no movement is lost in the turn.
    tick();
    EXPECT_EQ(player().ix, 48);
    EXPECT_EQ(player().iy, 17);
    EXPECT_EQ(player().facing, 1);
}

// Right is held for 14 ticks against the last column or a box. The position must stay at the
// cell's centre while the facing turns from 2 to 0, and footsteps and poses go on as in a real
// walk.
TEST_F(PlayerMoves, AtTheEdgeOrABoxItTurnsAndWalksInPlace)
{
    struct Case {
        std::int32_t column;
        bool boxAhead;
    };
    const Case cases[] = {{9, false}, {4, true}};
    startEmpty(0);
    for (const Case& c : cases) {
        placePlayer(c.column, 3, 2);
        if (c.boxAhead)
            placeBox(c.column + 1, 3);
        sounds.clear();
        keys.press(Key::Right);
        std::vector<std::uint8_t> poses;
        for (int i = 0; i < 14; ++i) {
            tick();
            poses.push_back(pixelAt(32 * c.column + 16, 32 * 3 + 16));
        }
        keys.release(Key::Right);
        EXPECT_EQ(player().ix, 32 * c.column + 16);
        EXPECT_EQ(player().facing, 0);
        EXPECT_TRUE(player().walking);
        EXPECT_EQ(soundCount(resource::strongStepSound), 2);
        EXPECT_NE(std::find(poses.begin(), poses.end(), fixtureColour(resource::strongCharacter, 0)), poses.end());
        EXPECT_NE(std::find(poses.begin(), poses.end(), fixtureColour(resource::strongCharacter, 4)), poses.end());
        if (c.boxAhead) {
            EXPECT_EQ(board().cellAt(c.column + 1, 3), 1);
        }
        tick();
    }
}

TEST_F(PlayerMoves, FireAloneActsWhereThePlayerFacesAndNeverPushes)
{
    startEmpty(0);
    placePlayer(2, 2, 0);
    placeBox(3, 2, 0, 0);
    sounds.clear();
    fireAt();
    EXPECT_EQ(board().cellAt(3, 2), 2) << "hit and cracked, not pushed";
    EXPECT_EQ(world().damageGrid->cellAt(3, 2), 50);
    EXPECT_EQ(sounds, std::vector<int>{resource::boxHitSound});
    EXPECT_EQ(player().ix, 80);

    player().facing = 3; // floor above
    sounds.clear();
    fireAt();
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(player().iy, 80);
    EXPECT_EQ(boxesOnBoard(), 1);
}

TEST_F(PlayerMoves, AnArrowAndFirePushAFreeBoxWithItsDamageAndContents)
{
    startEmpty(0);
    placePlayer(2, 2, 0);
    placeBox(3, 2, 5, 50, 2);
    // Right stays held until fire has been seen, since fire alone would hit the box.
    keys.press(Key::Right);
    tick();
    fireAt();
    keys.release(Key::Right);
    // The cell and its contents empty as soon as the push starts; the SlidingBox carries them and
    // writes them back where it stops, in column 9, the last one.
    EXPECT_EQ(board().cellAt(3, 2), 0);
    EXPECT_EQ(world().contentsGrid->cellAt(3, 2), 0);
    EXPECT_EQ(countInLists<SlidingBox>(), 1);
    tick(40);
    EXPECT_EQ(countInLists<SlidingBox>(), 0);
    EXPECT_EQ(board().cellAt(9, 2), 2);
    EXPECT_EQ(world().contentsGrid->cellAt(9, 2), 5);
    EXPECT_EQ(world().damageGrid->cellAt(9, 2), 50);
    EXPECT_EQ(boxesOnBoard(), 1);
    EXPECT_EQ(soundCount(resource::boxHitSound), 0);
}

TEST_F(PlayerMoves, ABoxWithNoRoomBehindItIsHitInstead)
{
    struct Case {
        std::int32_t playerColumn;
        bool blockedByBox;
    };
    // From column 2 a second box in column 4 stops the push; from column 8 the box stands in
    // column 9 and the edge does.
    const Case cases[] = {{2, true}, {8, false}};
    startEmpty(0);
    for (const Case& c : cases) {
        clearBoard();
        placePlayer(c.playerColumn, 5, 0);
        placeBox(c.playerColumn + 1, 5);
        if (c.blockedByBox)
            placeBox(c.playerColumn + 2, 5);
        keys.press(Key::Right);
        tick();
        sounds.clear();
        fireAt();
        keys.release(Key::Right);
        tick(10);
        EXPECT_EQ(board().cellAt(c.playerColumn + 1, 5), 2);
        EXPECT_EQ(world().damageGrid->cellAt(c.playerColumn + 1, 5), 50);
        EXPECT_EQ(soundCount(resource::boxHitSound), 1);
        EXPECT_EQ(countInLists<SlidingBox>(), 0);
    }
}

TEST_F(PlayerMoves, EachCharacterNeedsItsOwnNumberOfHits)
{
    struct Case {
        std::int32_t character;
        std::vector<std::int32_t> tiles;
        std::vector<std::int32_t> damage;
    };
    // Damage grows by 50 or 20 a hit, and the tile turns from 1 to 2 between 40 and 50. The hit
    // that would reach 100 opens the box and leaves the damage as it was, 50 or 80.
    const Case cases[] = {
        {0, {2, 0}, {50, 50}},
        {1, {1, 1, 2, 2, 0}, {20, 40, 60, 80, 80}},
    };
    for (const Case& c : cases) {
        startEmpty(c.character);
        placePlayer(4, 4, 1);
        placeBox(4, 5);
        sounds.clear();
        for (std::size_t hitNumber = 0; hitNumber < c.tiles.size(); ++hitNumber) {
            fireAt();
            EXPECT_EQ(board().cellAt(4, 5), c.tiles[hitNumber]) << "hit " << hitNumber + 1;
            EXPECT_EQ(world().damageGrid->cellAt(4, 5), c.damage[hitNumber]) << "hit " << hitNumber + 1;
        }
        // The opening hit has its own sound in place of the hit sound, hence one fewer.
        EXPECT_EQ(soundCount(resource::boxHitSound), static_cast<int>(c.tiles.size()) - 1);
        EXPECT_EQ(soundCount(resource::boxOpenedSound), 1);
        EXPECT_EQ(countInLists<BoxRemnant>(), 1);
        game->newGameRequested = true;
        tick();
    }
}

TEST_F(PlayerMoves, AnOpenedBoxGivesUpWhatItHid)
{
    struct Case {
        std::int32_t contents;
        int digits;
        int cherries;
        int ghosts;
    };
    // Contents 5 give a digit, 4 a cherry, 1 a ghost and 0 nothing; with damage 50 already there,
    // one hit opens the box.
    const Case cases[] = {{5, 1, 0, 0}, {4, 0, 1, 0}, {1, 0, 0, 1}, {0, 0, 0, 0}};
    startEmpty(0);
    for (const Case& c : cases) {
        clearBoard();
        tick();
        placePlayer(4, 4, 0);
        placeBox(5, 4, c.contents, 50, 2);
        fireAt();
        EXPECT_EQ(board().cellAt(5, 4), 0);
        EXPECT_EQ(countInLists<Digit>(), c.digits) << c.contents;
        EXPECT_EQ(countInLists<Cherry>(), c.cherries) << c.contents;
        EXPECT_EQ(countInLists<Ghost>(), c.ghosts) << c.contents;
        EXPECT_EQ(countInLists<BoxRemnant>(), 1) << c.contents;
        // The remnant must lie at the centre of cell (5, 4): 32 * 5 + 16 = 176 and 32 * 4 + 16 =
        // 144. Marking it and the items dead keeps them out of the next case's counts; clearBoard
        // does so for the ghost.
        world().groups[0].forEach([](SceneObject& o) {
            if (dynamic_cast<BoxRemnant*>(&o) != nullptr) {
                EXPECT_EQ(o.ix, 176);
                EXPECT_EQ(o.iy, 144);
                o.dead = true;
            }
        });
        world().groups[Digit::collisionGroup].forEach([](SceneObject& o) { o.dead = true; });
        world().groups[Cherry::collisionGroup].forEach([](SceneObject& o) { o.dead = true; });
    }
}

TEST_F(PlayerMoves, TouchingItemsOrAnAppearingGhostCostsNothing)
{
    startEmpty(0);
    // Turns the helper's dangerous ghost back into one still appearing: it overlaps the player at
    // (16, 16), but is not collidable and so must not catch it. The 50 points checked below come
    // from the cherry.
    Ghost& appearing = addActiveGhost(0, 0, 1);
    appearing.collidable = false;
    appearing.moving = false;
    appearing.setPosition(20.0f, 16.0f); // off centre: it stays put
    auto cherry = std::make_unique<Cherry>(&imageSet(resource::cherry), world().scoreDisplay(),
                                           soundEffect(resource::cherrySound));
    cherry->setPosition(16.0f, 16.0f, 98.0f);
    world().add(std::move(cherry));
    tick(3);
    EXPECT_FALSE(player().hit);
    EXPECT_FALSE(world().playerCaught);
    EXPECT_EQ(world().shownLives(), 3);
    EXPECT_EQ(world().shownScore(), 50);
}

} // namespace
} // namespace vk::testing
