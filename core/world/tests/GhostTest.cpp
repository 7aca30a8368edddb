// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/world/SlidingBox.h"
#include "core/world/tests/WorldHarness.h"

namespace vk::testing {
namespace {

// Follows ghosts from their appearance through their decisions to being knocked out by a sliding
// box. The tests either start a normal level or call startEmpty and add ghosts one at a time, then
// set timers and flags directly so that the event under test falls on a known tick. What happened
// is read from the ghost's fields, the recorded sounds, the score and the board.
class Ghosts : public WorldHarness {
protected:
    std::vector<Ghost*> ghosts()
    {
        std::vector<Ghost*> all;
        // Dead ghosts can still be in the group and are passed over. The cast gives null for
        // another type, so the callers rely on this group holding ghosts alone.
        world().groups[Ghost::collisionGroup].forEach([&all](SceneObject& o) {
            if (!o.dead)
                all.push_back(dynamic_cast<Ghost*>(&o));
        });
        return all;
    }

    void startEmpty()
    {
        startPlaying();
        clearBoard();
        tick();
    }

    SlidingBox& slide(std::int32_t column, std::int32_t row, std::int32_t direction)
    {
        // A default BoxCell is an ordinary box that comes to rest as a 1 on the board.
        return *world().add(SlidingBox::fromCell(&imageSet(resource::tiles), *world().board, world().contentsGrid.get(),
                                                 world().damageGrid.get(), column, row, direction, BoxCell{}));
    }

    // A ghost that stands still until the test moves it: off any cell
    // centre and with no way chosen.
    Ghost& addStandingGhost(float atX, float atY)
    {
        Ghost& ghost = addActiveGhost(0, 0, 0);
        ghost.setPosition(atX, atY);
        ghost.moving = false;
        // Longer than any test here runs, so the ghost makes no decision unless a test shortens
        // the timer.
        ghost.decisionTimer = 1000;
        return ghost;
    }
};

TEST_F(Ghosts, LevelOneGhostsAppearOnTheFortiethTickAndTurnDangerousOnTheEightieth)
{
    startPlaying(); // the first tick of play
    // With the tick inside startPlaying this makes 39, one short of the appearance.
    tick(38);
    EXPECT_EQ(soundCount(resource::ghostAppearsSound), 0);
    for (Ghost* g : ghosts())
        EXPECT_FALSE(g->visible);
    tick(); // the 40th
    EXPECT_EQ(soundCount(resource::ghostAppearsSound), 2);
    std::vector<std::pair<std::int32_t, std::int32_t>> placed;
    for (Ghost* g : ghosts()) {
        EXPECT_TRUE(g->visible);
        EXPECT_FALSE(g->collidable);
        EXPECT_TRUE(atCellCentre(*g));
        EXPECT_EQ(board().cellAt(cellColumn(*g), cellRow(*g)), 0);
        EXPECT_FALSE(cellColumn(*g) == 0 && cellRow(*g) == 0) << "never on the player's cell";
        placed.emplace_back(g->ix, g->iy);
    }
    tick(39); // the 79th
    for (Ghost* g : ghosts())
        EXPECT_FALSE(g->collidable);
    tick(); // the 80th
    std::vector<std::pair<std::int32_t, std::int32_t>> atEighty;
    for (Ghost* g : ghosts()) {
        EXPECT_TRUE(g->collidable);
        EXPECT_FALSE(g->blinking);
        atEighty.emplace_back(g->ix, g->iy);
    }
    // A ghost keeps its place for the 40 ticks between appearing and turning dangerous.
    EXPECT_EQ(atEighty, placed);
}

TEST_F(Ghosts, AGhostFromABoxShowsUpThereTwoTicksLaterSilently)
{
    startEmpty();
    world().character = 0;
    placePlayer(2, 2, 0);
    placeBox(3, 2, 1, 50, 2);
    // Set by hand, so that the one blow does not depend on the character the level was laid out
    // with.
    player().traits.strength = 50;
    tap(Key::Space); // T: the box opens
    ASSERT_EQ(ghosts().size(), 1u);
    Ghost& ghost = *ghosts().front();
    sounds.clear();
    tick(); // T+1
    EXPECT_FALSE(ghost.visible);
    tick(); // T+2
    EXPECT_TRUE(ghost.visible);
    // The centre of the opened box's cell: 3 * 32 + 16 = 112 and 2 * 32 + 16 = 80.
    EXPECT_EQ(ghost.ix, 112);
    EXPECT_EQ(ghost.iy, 80);
    EXPECT_EQ(ghost.iz, 97);
    EXPECT_TRUE(sounds.empty());
    tick(39);
    EXPECT_FALSE(ghost.collidable);
    tick();
    EXPECT_TRUE(ghost.collidable);
}

TEST_F(Ghosts, ASlidingBoxPassesThroughAnAppearingGhost)
{
    startEmpty();
    placePlayer(0, 9);
    Ghost& ghost = addStandingGhost(cellCentre(6) + 3.0f, cellCentre(3));
    ghost.collidable = false;
    // Between appearing at 40 and turning dangerous at 80. The box needs some 14 ticks to reach
    // column 6, so the ghost is still harmless when they meet.
    ghost.age = 50;
    slide(3, 3, 0);
    tick(40);
    EXPECT_EQ(board().cellAt(9, 3), 1);
    EXPECT_TRUE(ghost.visible);
    EXPECT_EQ(soundCount(resource::ghostKnockedOutSound), 0);
    EXPECT_EQ(world().shownScore(), 0);
}

TEST_F(Ghosts, ASlidingBoxKnocksAGhostOutAndGoesOn)
{
    startEmpty();
    placePlayer(0, 9);
    Ghost& ghost = addStandingGhost(cellCentre(6) + 3.0f, cellCentre(3));
    slide(3, 3, 0);
    int ticks = 0;
    // The limit ends the loop if the box never hits, and the assertion below then reports it.
    while (soundCount(resource::ghostKnockedOutSound) == 0 && ticks < 40) {
        tick();
        ++ticks;
    }
    ASSERT_EQ(soundCount(resource::ghostKnockedOutSound), 1);
    EXPECT_EQ(world().shownScore(), 3);
    EXPECT_FALSE(ghost.visible);
    EXPECT_FALSE(ghost.collidable);
    EXPECT_EQ(ghost.age, 0u);
    tick(30);
    EXPECT_EQ(board().cellAt(9, 3), 1) << "the box slides on";
    sounds.clear();
    // 30 and 9 ticks make 39 since the hit; the ghost returns on the 40th, the same wait as at the
    // start of a level.
    tick(9);
    EXPECT_EQ(soundCount(resource::ghostAppearsSound), 0);
    tick();
    EXPECT_EQ(soundCount(resource::ghostAppearsSound), 1);
    EXPECT_TRUE(ghost.visible);
}

TEST_F(Ghosts, AGhostHitByABoxWhileTouchingThePlayerStillCatchesIt)
{
    startEmpty();
    placePlayer(5, 3);
    // The ghost overlaps the player 12 pixels to its right and the oncoming box to its left, so
    // both contacts fall in one tick. The knockout must not cancel the catch.
    Ghost& ghost = addStandingGhost(cellCentre(5) - 12.0f, cellCentre(3));
    slide(4, 3, 0);
    tick();
    EXPECT_TRUE(world().playerCaught);
    EXPECT_EQ(world().shownLives(), 2);
    EXPECT_EQ(soundCount(resource::ghostKnockedOutSound), 1);
    EXPECT_EQ(world().shownScore(), 3);
    EXPECT_FALSE(ghost.collidable);
}

TEST_F(Ghosts, ADecisionHeadsForThePlayersRowOrColumn)
{
    struct Case {
        std::int32_t ghostColumn, ghostRow, playerColumn, playerRow, direction;
    };
    // Below gives 1, above 3, right 0 and left 2. On the player's own cell the ghost chooses 0.
    const Case cases[] = {
        {3, 1, 3, 6, 1}, {3, 8, 3, 6, 3}, {1, 4, 7, 4, 0}, {8, 4, 7, 4, 2}, {5, 5, 5, 5, 0},
    };
    startEmpty();
    for (const Case& c : cases) {
        placePlayer(c.playerColumn, c.playerRow);
        Ghost& ghost = addStandingGhost(cellCentre(c.ghostColumn) + 1.0f, cellCentre(c.ghostRow));
        // Runs out on the next tick and brings the decision. The timer then starts again from
        // decisionPeriod.
        ghost.decisionTimer = 1;
        tick();
        EXPECT_EQ(ghost.direction, c.direction) << c.ghostColumn << "," << c.ghostRow;
        EXPECT_EQ(ghost.decisionTimer, ghost.decisionPeriod);
        ghost.dead = true;
        // A ghost this close can catch the player; the flag is cleared so that the next tick runs
        // as ordinary play.
        world().playerCaught = false;
        tick();
    }
}

TEST_F(Ghosts, AtTheRightEdgeAGhostStopsUnlessABoxRestsOnTheFirstCell)
{
    struct Case {
        bool boxOnFirstCell;
        std::int32_t direction;
        bool moves;
    };
    // Only cell (0, 0) differs between the cases. When it is empty the ghost keeps direction 0 and
    // stands still at x 304; with a box there it turns down and leaves y 144.
    const Case cases[] = {{false, 0, false}, {true, 1, true}};
    startEmpty();
    for (const Case& c : cases) {
        clearBoard();
        placePlayer(0, 9);
        if (c.boxOnFirstCell)
            placeBox(0, 0);
        Ghost& ghost = addActiveGhost(9, 4, 0);
        ghost.decisionTimer = 1000;
        tick(5);
        EXPECT_EQ(ghost.direction, c.direction);
        EXPECT_EQ(ghost.ix, 304);
        EXPECT_EQ(ghost.iy > 144, c.moves);
        EXPECT_EQ(ghost.moving, c.moves);
        ghost.dead = true;
    }
}

TEST_F(Ghosts, AGhostTurnsClockwiseAtABox)
{
    startEmpty();
    placePlayer(0, 9);
    placeBox(4, 3);
    Ghost& ghost = addActiveGhost(3, 3, 0);
    ghost.decisionTimer = 1000;
    tick();
    EXPECT_EQ(ghost.direction, 1);
    EXPECT_EQ(ghost.facing, 1);
    EXPECT_EQ(ghost.ix, 112);
    // The turn costs no tick: the ghost goes from 112 to 115 in the same one.
    EXPECT_EQ(ghost.iy, 115);
}

} // namespace
} // namespace vk::testing
