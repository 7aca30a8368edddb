// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/world/BoxRemnant.h"
#include "core/world/Cherry.h"
#include "core/world/Digit.h"
#include "core/world/DigitPanel.h"
#include "core/world/SlidingBox.h"
#include "core/world/tests/WorldHarness.h"

namespace vk::testing {
namespace {

// Checks how sliding boxes, remnants, cherries and digits behave on an otherwise empty board.
// SetUp starts play, clears the board and runs one tick, so a test adds just the objects it needs
// and counts its ticks from there. Objects enter the World through slide or addAt. The results are
// read back from the board, the contents and damage grids, the score, the digit panel and the
// recorded sounds.
class Boxes : public WorldHarness {
protected:
    void SetUp() override
    {
        startPlaying();
        clearBoard();
        tick();
    }

    // A box pushed from (column, row) in `direction`, as the player makes it.
    SlidingBox& slide(std::int32_t column, std::int32_t row, std::int32_t direction, std::int32_t contents = 0,
                      std::int32_t damage = 0)
    {
        return *world().add(SlidingBox::fromCell(&imageSet(resource::tiles), *world().board, world().contentsGrid.get(),
                                                 world().damageGrid.get(), column, row, direction,
                                                 {1, contents, damage}));
    }

    template <class T>
    T& addAt(std::unique_ptr<T> item, float atX, float atY)
    {
        // The position is set before the item joins the World, so its first tick already finds it
        // in place.
        item->setPosition(atX, atY, 98.0f);
        return *world().add(std::move(item));
    }

    // Moves the player out of the way of the test's objects.
    void parkPlayer() { placePlayer(0, 9); }
};

TEST_F(Boxes, ASlidingBoxStopsAtTheEdgeOrBeforeABox)
{
    struct Case {
        std::int32_t direction;
        std::int32_t blockerColumn; // -1: none
        std::int32_t stopColumn;
        std::int32_t stopRow;
    };
    // Directions 0 to 3 run right, down, left and up from cell (3, 3). A blocker at column 6 stops
    // the box at column 5; one at column 4 leaves it no room, so it comes to rest on the cell it
    // started from.
    const Case cases[] = {
        {0, -1, 9, 3}, {0, 6, 5, 3}, {2, -1, 0, 3}, {1, -1, 3, 9}, {3, -1, 3, 0}, {0, 4, 3, 3},
    };
    parkPlayer();
    for (const Case& c : cases) {
        clearBoard();
        if (c.blockerColumn >= 0)
            placeBox(c.blockerColumn, 3);
        slide(3, 3, c.direction, 4, 30);
        // The longest slide here is six cells, 192 pixels at 7 a tick, so 50 ticks are enough for
        // each case to come to rest.
        tick(50);
        EXPECT_EQ(countInLists<SlidingBox>(), 0);
        EXPECT_EQ(board().cellAt(c.stopColumn, c.stopRow), 1) << c.direction << " " << c.blockerColumn;
        EXPECT_EQ(world().contentsGrid->cellAt(c.stopColumn, c.stopRow), 4);
        EXPECT_EQ(world().damageGrid->cellAt(c.stopColumn, c.stopRow), 30);
        EXPECT_EQ(boxesOnBoard(), c.blockerColumn >= 0 ? 2 : 1);
    }
}

TEST_F(Boxes, ASlidingBoxCoversSevenPixelsATickAndIgnoresThePlayer)
{
    placePlayer(5, 3);
    SlidingBox& box = slide(3, 3, 0);
    tick(3);
    // Three ticks of 7 pixels take the centre from 112 to 133. The player stands in the same row
    // at column 5, and the box still reaches column 9.
    EXPECT_EQ(box.ix, 3 * cellSize + 16 + 21);
    tick(30);
    EXPECT_EQ(board().cellAt(9, 3), 1);
}

TEST_F(Boxes, ABoxComingToRestOnARemnantRemovesItInTheSameTick)
{
    parkPlayer();
    BoxRemnant& remnant = addAt(std::make_unique<BoxRemnant>(&imageSet(resource::tiles), world().board, 0.0f, 0.0f),
                                cellCentre(5), cellCentre(3));
    placeBox(6, 3);
    slide(2, 3, 0);
    bool stopped = false;
    // The remnant has to live exactly as long as its cell is empty. The box covers its 96 pixels
    // in about 14 ticks, far fewer than the hundred a remnant lasts, so age cannot be what removes
    // it.
    for (int i = 0; i < 30 && !stopped; ++i) {
        tick();
        stopped = board().cellAt(5, 3) != 0;
        if (!stopped) {
            ASSERT_FALSE(remnant.dead);
        }
    }
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(remnant.dead);
}

TEST_F(Boxes, RemnantsAndCherriesLastAHundredTicksButDigitsWait)
{
    parkPlayer();
    addAt(std::make_unique<BoxRemnant>(&imageSet(resource::tiles), world().board, 0.0f, 0.0f), cellCentre(5),
          cellCentre(5));
    addAt(std::make_unique<Cherry>(&imageSet(resource::cherry), world().scoreDisplay(),
                                   soundEffect(resource::cherrySound)),
          cellCentre(6), cellCentre(5));
    addAt(std::make_unique<Digit>(&imageSet(resource::digit), *world().digitPanel), cellCentre(7), cellCentre(5));
    tick(100);
    EXPECT_EQ(countInLists<BoxRemnant>(), 1);
    EXPECT_EQ(countInLists<Cherry>(), 1);
    // The 101st tick is the one that removes them.
    tick();
    EXPECT_EQ(countInLists<BoxRemnant>(), 0);
    EXPECT_EQ(countInLists<Cherry>(), 0);
    tick(200);
    EXPECT_EQ(countInLists<Digit>(), 1);
    // A cherry that times out pays nothing.
    EXPECT_EQ(world().shownScore(), 0);
}

TEST_F(Boxes, DigitsLightThePanelInOrderWithTheirSounds)
{
    const std::vector<int> expected{resource::digitFoundSound, resource::digitFoundSound, resource::halfFoundSound,
                                    resource::digitFoundSound, resource::digitFoundSound, resource::halfFoundSound};
    for (std::size_t k = 0; k < expected.size(); ++k) {
        addAt(std::make_unique<Digit>(&imageSet(resource::digit), *world().digitPanel), player().x + 2.0f,
              player().y - 2.0f);
        // Cleared before each tick, so that the comparison sees this digit's sound and would also
        // notice an extra one.
        sounds.clear();
        tick();
        EXPECT_EQ(sounds, std::vector<int>{expected[k]}) << "digit " << k + 1;
        EXPECT_EQ(world().digitPanel->digitsFound(), static_cast<int>(k) + 1);
        EXPECT_EQ(countInLists<Digit>(), 0);
    }
    // Six digits at 5 points each. The 100 points for the completed level are not in the score at
    // this moment.
    EXPECT_EQ(world().shownScore(), 30);
    EXPECT_TRUE(world().levelComplete);
}

TEST_F(Boxes, ADigitIsTakenOnlyWithinEightPixels)
{
    struct Case {
        float dx;
        float dy;
        bool taken;
    };
    // A distance of 8 still counts, 8.5 does not, and both axes must fit: (8, 9) fails on dy
    // alone.
    const Case cases[] = {{8.0f, 0.0f, true}, {0.0f, -8.0f, true}, {8.5f, 0.0f, false}, {8.0f, 9.0f, false}};
    for (const Case& c : cases) {
        placePlayer(4, 4);
        const int before = world().digitPanel->digitsFound();
        Digit& digit = addAt(std::make_unique<Digit>(&imageSet(resource::digit), *world().digitPanel),
                             player().x + c.dx, player().y + c.dy);
        tick();
        EXPECT_EQ(world().digitPanel->digitsFound() - before, c.taken ? 1 : 0) << c.dx << ", " << c.dy;
        // A digit that was not taken would wait on the board for good, so it is removed before the
        // next case places its own.
        digit.dead = true;
        tick();
    }
}

TEST_F(Boxes, ACherryIsWorthFiftyPoints)
{
    addAt(std::make_unique<Cherry>(&imageSet(resource::cherry), world().scoreDisplay(),
                                   soundEffect(resource::cherrySound)),
          player().x, player().y);
    sounds.clear();
    tick();
    EXPECT_EQ(world().shownScore(), 50);
    EXPECT_EQ(sounds, std::vector<int>{resource::cherrySound});
    EXPECT_EQ(countInLists<Cherry>(), 0);
}

} // namespace
} // namespace vk::testing
