// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/TileMap.h"

#include "core/engine/tests/EngineFixtures.h"
#include "core/graphics/Screen.h"
#include "core/redraw/RecordedScreen.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vk {
namespace {

using testing::ScreenTarget;
using testing::solidSet;

TEST(TileMap, CellsOffTheGridReadCellZeroZeroAndIgnoreWrites)
{
    TileMap map;
    map.resize(10, 10);
    EXPECT_EQ(map.cellCount, 100);
    map.setCell(0, 0, 7);
    map.setCell(9, 3, 2);
    map.setCell(10, 3, 1);
    map.setCell(-1, 0, 1);
    map.setCell(3, 10, 1);

    struct Case {
        std::int32_t column;
        std::int32_t row;
        std::int32_t expected;
    };
    for (const Case c : {Case{9, 3, 2}, Case{0, 0, 7}, Case{1, 0, 0}, Case{10, 3, 7}, Case{-1, 0, 7}, Case{0, -1, 7},
                         Case{3, 10, 7}, Case{0, 3, 0}}) {
        EXPECT_EQ(map.cellAt(c.column, c.row), c.expected) << c.column << "," << c.row;
    }
    // (10, 3) would be (0, 4) in a flat array: it must not have been written.
    EXPECT_EQ(map.cellAt(0, 4), 0);
}

TEST(TileMap, ResizeClearsAndAnEmptyGridReadsZero)
{
    TileMap map;
    EXPECT_EQ(map.cellAt(0, 0), 0);
    map.setCell(0, 0, 5); // nowhere to go
    map.resize(3, 2);
    EXPECT_EQ(map.cellCount, 6);
    map.setCell(2, 1, 4);
    map.resize(3, 2);
    EXPECT_EQ(map.cellAt(2, 1), 0);
}

TEST(TileMap, ViewCellCountsRoundUpAndNeedTiles)
{
    TileMap map;
    map.setViewSize(320, 320); // no tiles yet: no division by a zero size
    EXPECT_EQ(map.viewColumns, 0);
    auto tiles = solidSet(4, 32, 30);
    map.setTiles(tiles.get());
    EXPECT_EQ(map.tileWidth, 32);
    EXPECT_EQ(map.tileHeight, 30);
    EXPECT_EQ(map.viewColumns, 10);
    EXPECT_EQ(map.viewRows, 11);
}

// The game's board: 10 x 10 cells of 32 pixels in a 320 x 320 view.
class BoardDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        board = std::make_unique<TileMap>();
        board->resize(10, 10);
        board->setTiles(tiles.get());
        board->setViewSize(320, 320);
        board->setPosition(0.0f, 0.0f, 200.0f);
        board->surface = &target.screen;
    }

    ScreenTarget target;
    std::unique_ptr<ImageSet> tiles = solidSet(4, 32, 32, 10); // value v drawn in 10 + v
    std::unique_ptr<TileMap> board;
};

TEST_F(BoardDrawTest, CellsAreDrawnAtTheirCornersIncludingFloor)
{
    board->setCell(3, 2, 1);
    board->setCell(9, 9, 2);
    board->setCell(0, 5, 9); // no such frame: frame 0
    board->draw();
    EXPECT_EQ(target.at(96, 64), 11);
    EXPECT_EQ(target.at(127, 95), 11);
    EXPECT_EQ(target.at(128, 64), 10);
    EXPECT_EQ(target.at(319, 319), 12);
    EXPECT_EQ(target.at(0, 160), 10);
    EXPECT_EQ(target.at(0, 320), 0); // below the board
}

TEST_F(BoardDrawTest, AScrolledViewShowsTheMapFromItsPositionAtTheViewOrigin)
{
    board->setCell(1, 1, 3);
    board->setViewOrigin(0, 40);
    board->setPosition(40.0f, 32.0f);
    board->draw();
    // Map pixel (40, 32) is at the view's corner: cell (1, 1) starts 8 pixels left of it.
    EXPECT_EQ(target.at(0, 40), 13);
    EXPECT_EQ(target.at(23, 71), 13);
    EXPECT_EQ(target.at(24, 40), 10);
    EXPECT_EQ(target.at(0, 39), 0);
}

// The board on a Screen that keeps a record of its pictures takes its cell
// blits again from the last picture while nothing about them changed: after
// every kind of change the picture is still what a plain Screen shows, and
// the set's selected frame is the one drawing selects.
TEST(TileMapRecorded, EveryChangeReachesThePictureAsOnAPlainScreen)
{
    using Change = void (*)(TileMap&, ImageSet&);
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"nothing", [](TileMap&, ImageSet&) {}},
        {"a cell set", [](TileMap& map, ImageSet&) { map.setCell(4, 4, 2); }},
        {"a cell written directly", [](TileMap& map, ImageSet&) { map.cells[5 * 10 + 6] = 3; }},
        {"the view scrolled", [](TileMap& map, ImageSet&) { map.setPosition(8.0f, 0.0f, 200.0f); }},
        {"the set loaded again",
         [](TileMap&, ImageSet& set) {
             set.clear();
             for (int k = 0; k < 4; ++k)
                 set.add(testing::solidFrame(32, 32, static_cast<std::uint8_t>(50 + k)));
         }},
    };
    for (const auto& c : cases) {
        const auto tiles = solidSet(4, 32, 32, 10);
        TileMap map;
        map.resize(10, 10);
        map.setTiles(tiles.get());
        map.setViewSize(320, 320);
        map.setPosition(0.0f, 0.0f, 200.0f);
        map.setCell(1, 1, 1);
        map.setCell(9, 9, 3);
        RecordedScreen recorded;
        Screen plain;
        const auto drawBoth = [&] {
            map.surface = &recorded;
            {
                const ScreenPicture picture(recorded);
                map.draw();
            }
            const std::int32_t selectedRecorded = tiles->currentIndex;
            tiles->select(0);
            map.surface = &plain;
            map.draw();
            EXPECT_EQ(selectedRecorded, tiles->currentIndex) << c.what;
        };
        drawBoth();
        drawBoth(); // the same board: taken again from the last picture
        c.change(map, *tiles);
        drawBoth();
        EXPECT_EQ(0, std::memcmp(recorded.pixels, plain.pixels, static_cast<std::size_t>(plain.pixelCount))) << c.what;
        drawBoth(); // and once more after the change
        EXPECT_EQ(0, std::memcmp(recorded.pixels, plain.pixels, static_cast<std::size_t>(plain.pixelCount))) << c.what;
    }
}

} // namespace
} // namespace vk
