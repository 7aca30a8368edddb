// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/world/tests/WorldHarness.h"

#include <map>

namespace vk::testing {
namespace {

// Checks what startLevel lays out: the boxes and their contents, the number of ghosts, and the
// player's traits. Most tests set the level or the character on a running World, call startLevel
// again and count what is there. The last one builds a second game to show that the clock reading
// alone settles the layout.
class LevelStart : public WorldHarness {};

TEST_F(LevelStart, LevelOneHasTwentyOneBoxesWithTheElevenSpecialOnes)
{
    startPlaying();
    World& w = world();
    EXPECT_EQ(boxesOnBoard(), 21);
    EXPECT_EQ(board().cellAt(0, 0), 0);
    std::map<std::int32_t, int> hidden;
    for (std::int32_t r = 0; r < boardCells; ++r) {
        for (std::int32_t c = 0; c < boardCells; ++c) {
            // Contents may lie only under a box. Plain boxes count under 0, which gives the 10
            // beside the 3 + 2 + 6 special ones.
            if (board().cellAt(c, r) == 1)
                ++hidden[w.contentsGrid->cellAt(c, r)];
            else
                EXPECT_EQ(w.contentsGrid->cellAt(c, r), 0);
            EXPECT_EQ(w.damageGrid->cellAt(c, r), 0);
        }
    }
    EXPECT_EQ(hidden, (std::map<std::int32_t, int>{{0, 10}, {1, 3}, {4, 2}, {5, 6}}));
    EXPECT_EQ(countInLists<Ghost>(), 2);
    EXPECT_EQ(player().ix, 16);
    EXPECT_EQ(player().iy, 16);
    EXPECT_EQ(w.digitPanel->digitsFound(), 0);
}

TEST_F(LevelStart, BoxesAndGhostsGrowWithTheLevel)
{
    struct Case {
        std::int32_t level;
        int boxes;
        int ghosts;
    };
    // Boxes number 20 plus the level and stop at 40, reached at level 20. Ghosts number the level
    // plus one and go on growing: 36 at level 35.
    const Case cases[] = {{1, 21, 2}, {2, 22, 3}, {10, 30, 11}, {19, 39, 20}, {20, 40, 21}, {35, 40, 36}};
    // Takes the World out of phaseNone before the test changes it.
    tick();
    for (const Case& c : cases) {
        // The display stores one more than it shows.
        world().levelDisplay().set(c.level + 1);
        world().startLevel();
        EXPECT_EQ(boxesOnBoard(), c.boxes) << "level " << c.level;
        EXPECT_EQ(countInLists<Ghost>(), c.ghosts) << "level " << c.level;
        EXPECT_EQ(board().cellAt(0, 0), 0) << "level " << c.level;
    }
}

TEST_F(LevelStart, TheCharacterDecidesThePlayersStrengthAndSpeed)
{
    struct Case {
        std::int32_t character;
        std::int32_t strength;
        float speed;
        std::int32_t halfPeriod;
        bool strong;
    };
    const Case cases[] = {{0, 50, 3.0f, 5, true}, {1, 20, 5.0f, 3, false}};
    tick();
    for (const Case& c : cases) {
        world().character = c.character;
        world().startLevel();
        EXPECT_EQ(player().traits.strength, c.strength);
        EXPECT_EQ(player().traits.walkSpeed, c.speed);
        EXPECT_EQ(player().traits.stepHalfPeriod, c.halfPeriod);
        EXPECT_EQ(player().traits.strong, c.strong);
        EXPECT_EQ(player().imageSet,
                  &imageSet(c.character == 0 ? resource::strongCharacter : resource::quickCharacter));
    }
}

TEST_F(LevelStart, TheSameClockReadingGivesTheSameGame)
{
    tick();
    const std::vector<std::int32_t> first = board().cells;
    const std::int32_t character = world().character;
    // Declared before the game that refers to it, so it is destroyed after it. The start value has
    // to equal that of the harness's own clock.
    VirtualClock sameStart(4242);
    Game again(sameStart, [&](Game& g) { return std::make_unique<World>(g, screen, sameStart, objects); });
    auto& other = dynamic_cast<World&>(again.currentWorld());
    // The second game has not ticked, so this compares the layout made during construction.
    EXPECT_EQ(other.board->cells, first);
    EXPECT_EQ(other.character, character);
}

} // namespace
} // namespace vk::testing
