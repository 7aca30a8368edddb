// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures drawn again only where they changed: after every picture the
// Screen must hold exactly what drawing the same blits from scratch gives,
// and every pixel that changed must lie in the region the Screen reports.

#include "core/graphics/Frame.h"
#include "core/graphics/Palette.h"
#include "core/graphics/Screen.h"
#include "core/redraw/RecordedScreen.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace vk {
namespace {

constexpr std::uint8_t clear = transparentIndex;

// Frames with pixels distinct enough to tell which landed where; the
// figures have transparent corners and a hole, as the game's do.
std::unique_ptr<Frame> makeFrame(int w, int h, int seed, bool holes)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h));
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const bool corner = (r < 4 || r >= h - 4) && (c < 4 || c >= w - 4);
            const bool hole = r > h / 3 && r < h / 2 && c > w / 3 && c < w / 2;
            pixels[static_cast<std::size_t>(r * w + c)] =
                holes && (corner || hole) ? clear : static_cast<std::uint8_t>(1 + (seed * 31 + r * w + c) % 235);
        }
    }
    auto frame = std::make_unique<Frame>();
    frame->assignPixels(w, h, pixels.data());
    return frame;
}

enum FrameId { background, otherBackground, figureA, figureB, tile, frameKinds };

struct Blit {
    int frame;
    std::int32_t x;
    std::int32_t y;
    // Who draws it: 0 for nobody, else an index into the drawers below.
    int drawer = 0;
};
using Picture = std::vector<Blit>;

class Frames {
public:
    Frames()
    {
        all[background] = makeFrame(320, 400, 1, false);
        all[otherBackground] = makeFrame(320, 400, 2, false);
        all[figureA] = makeFrame(32, 32, 3, true);
        all[figureB] = makeFrame(32, 32, 4, true);
        all[tile] = makeFrame(20, 20, 5, false);
    }
    Frame& operator[](int id) { return *all[static_cast<std::size_t>(id)]; }

private:
    std::array<std::unique_ptr<Frame>, frameKinds> all;
};

// The Screen under test draws recorded pictures; the reference draws every
// blit at once, as before recording existed.
class Pictures {
public:
    Pictures()
    {
        std::fill(recorded.pixels, recorded.pixels + recorded.pixelCount, std::uint8_t{0});
        std::fill(reference.pixels, reference.pixels + reference.pixelCount, std::uint8_t{0});
        recorded.pixelsWrittenDirectly();
    }

    void draw(const Picture& picture)
    {
        before.assign(recorded.pixels, recorded.pixels + recorded.pixelCount);
        recorded.forgetChanges();
        {
            const ScreenPicture scope(recorded);
            for (const Blit& b : picture)
                recorded.blit(frames[b.frame], b.x, b.y, drawerOf(b));
        }
        for (const Blit& b : picture)
            reference.blit(frames[b.frame], b.x, b.y);
    }

    // The same with a board drawn after `lead` as one run, which its drawer
    // says is unchanged while `boardVersion` stays the same.
    void draw(const Picture& lead, const Picture& board, std::uint64_t boardVersion, const Picture& figures)
    {
        before.assign(recorded.pixels, recorded.pixels + recorded.pixelCount);
        recorded.forgetChanges();
        {
            const ScreenPicture scope(recorded);
            for (const Blit& b : lead)
                recorded.blit(frames[b.frame], b.x, b.y, drawerOf(b));
            if (!recorded.repeatsRun(&boardDrawer, boardVersion)) {
                for (const Blit& b : board)
                    recorded.blit(frames[b.frame], b.x, b.y, &boardDrawer);
                recorded.endRun();
            }
            for (const Blit& b : figures)
                recorded.blit(frames[b.frame], b.x, b.y, drawerOf(b));
        }
        for (const Picture* part : {&lead, &board, &figures})
            for (const Blit& b : *part)
                reference.blit(frames[b.frame], b.x, b.y);
    }

    // The pixel where the recorded picture first differs from the
    // reference, or the first changed pixel outside the reported region.
    testing::AssertionResult matches() const
    {
        for (std::int32_t y = 0; y < recorded.height; ++y) {
            for (std::int32_t x = 0; x < recorded.width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * recorded.width + x);
                if (recorded.pixels[i] != reference.pixels[i])
                    return testing::AssertionFailure() << "differs from a full redraw at " << x << ", " << y;
                if (recorded.pixels[i] != before[i] && !reported(x, y))
                    return testing::AssertionFailure() << "changed outside the reported region at " << x << ", " << y;
            }
        }
        return testing::AssertionSuccess();
    }

    bool reported(std::int32_t x, std::int32_t y) const
    {
        for (const PixelRect& r : recorded.changes().rects())
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                return true;
        return false;
    }

    const void* drawerOf(const Blit& b) const
    {
        return b.drawer == 0 ? nullptr : &drawers[static_cast<std::size_t>(b.drawer)];
    }

    // The area redrawn by the last picture, in pixels.
    std::int64_t redrawnArea() const
    {
        std::int64_t area = 0;
        for (const PixelRect& r : recorded.lastRedrawn().rects())
            area += r.area();
        return area;
    }

    Frames frames;
    std::array<char, 64> drawers{};
    char boardDrawer = 0;
    RecordedScreen recorded;
    Screen reference;
    std::vector<std::uint8_t> before;
};

struct SceneCase {
    const char* what;
    std::vector<Picture> pictures;
};

void PrintTo(const SceneCase& c, std::ostream* out) { *out << c.what; }

class RecordedScene : public testing::TestWithParam<SceneCase> {};

TEST_P(RecordedScene, EveryPictureEqualsAFullRedraw)
{
    Pictures pictures;
    int n = 0;
    for (const Picture& picture : GetParam().pictures) {
        pictures.draw(picture);
        ASSERT_TRUE(pictures.matches()) << "picture " << n;
        ++n;
    }
}

Picture crowd(int leaveOut)
{
    Picture p{{background, 0, 0}};
    for (int k = 0; k < 14; ++k)
        if (k != leaveOut)
            p.push_back({k % 2 == 0 ? figureA : figureB, 10 + 20 * k, 30 + 17 * k});
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, RecordedScene,
    testing::Values(
        SceneCase{"a figure moves",
                  {{{background, 0, 0}, {figureA, 50, 60}},
                   {{background, 0, 0}, {figureA, 53, 58}},
                   {{background, 0, 0}, {figureA, 90, 58}}}},
        SceneCase{"a figure appears",
                  {{{background, 0, 0}, {figureA, 50, 60}, {tile, 200, 200}},
                   {{background, 0, 0}, {figureA, 50, 60}, {figureB, 100, 100}, {tile, 200, 200}},
                   {{background, 0, 0}, {figureB, 10, 10}, {figureA, 50, 60}, {figureB, 100, 100}, {tile, 200, 200}}}},
        SceneCase{"a figure disappears",
                  {{{background, 0, 0}, {figureB, 10, 10}, {figureA, 50, 60}, {figureB, 100, 100}, {tile, 200, 200}},
                   {{background, 0, 0}, {figureA, 50, 60}, {figureB, 100, 100}, {tile, 200, 200}},
                   {{background, 0, 0}, {figureA, 50, 60}, {tile, 200, 200}},
                   {{background, 0, 0}}}},
        SceneCase{"a figure changes its frame",
                  {{{background, 0, 0}, {figureA, 50, 60}}, {{background, 0, 0}, {figureB, 50, 60}}}},
        SceneCase{"a figure moves under another",
                  {{{background, 0, 0}, {figureA, 40, 40}, {figureB, 60, 60}},
                   {{background, 0, 0}, {figureA, 50, 50}, {figureB, 60, 60}},
                   {{background, 0, 0}, {figureA, 60, 60}, {figureB, 60, 60}},
                   {{background, 0, 0}, {figureA, 70, 64}, {figureB, 60, 60}}}},
        SceneCase{"two figures swap their depths",
                  {{{background, 0, 0}, {figureA, 50, 50}, {figureB, 60, 60}},
                   {{background, 0, 0}, {figureB, 60, 60}, {figureA, 50, 50}}}},
        SceneCase{"a figure leaves the screen and comes back",
                  {{{background, 0, 0}, {figureA, 300, 380}},
                   {{background, 0, 0}, {figureA, 315, 395}},
                   {{background, 0, 0}, {figureA, 330, 410}},
                   {{background, 0, 0}, {figureA, -20, -20}},
                   {{background, 0, 0}, {figureA, 0, 0}}}},
        SceneCase{
            "no background: older pictures show through",
            {{{figureA, 10, 10}}, {{figureA, 20, 20}}, {}, {{figureB, 15, 15}, {tile, 30, 30}}, {{tile, 30, 31}}}},
        SceneCase{"one of many figures goes, the rest shift in the list",
                  {crowd(-1), crowd(0), crowd(-1), crowd(7), crowd(13)}},
        SceneCase{"another background",
                  {{{background, 0, 0}, {figureA, 50, 60}},
                   {{otherBackground, 0, 0}, {figureA, 50, 60}},
                   {{otherBackground, 0, 0}, {figureA, 50, 60}, {otherBackground, 0, 0}}}}),
    testsupport::NameByWhat());

TEST(RecordedPicture, OnlyTheMovedFigureIsDrawnAgain)
{
    Pictures pictures;
    pictures.draw({{background, 0, 0}, {figureA, 50, 60}, {figureB, 200, 300}});
    EXPECT_TRUE(pictures.recorded.lastRedrawn().isWhole()); // nothing to go by yet
    pictures.draw({{background, 0, 0}, {figureA, 52, 61}, {figureB, 200, 300}});
    ASSERT_TRUE(pictures.matches());
    EXPECT_FALSE(pictures.recorded.lastRedrawn().isWhole());
    EXPECT_EQ(pictures.recorded.lastRedrawn().boundingBox(), (PixelRect{50, 60, 84, 93}));
    EXPECT_EQ(pictures.recorded.changes().boundingBox(), (PixelRect{50, 60, 84, 93}));

    pictures.draw({{background, 0, 0}, {figureA, 52, 61}, {figureB, 200, 300}});
    ASSERT_TRUE(pictures.matches());
    EXPECT_TRUE(pictures.recorded.lastRedrawn().isEmpty());
    EXPECT_TRUE(pictures.recorded.changes().isEmpty());
}

// A drawer's run of blits taken again from the last picture: only under the
// same owner and version, only from a run that ended, never on a plain
// Screen; the picture equals the one drawn blit by blit.
TEST(RecordedPicture, ARunIsTakenAgainOnlyWhenItsDrawerSaysItIsTheSame)
{
    Frames frames;
    RecordedScreen recorded;
    Screen plain;
    const int owner = 0;
    const std::uint64_t first = nextRunVersion();
    // Draws the run if the Surface does not take it again; says which.
    const auto picture = [&](Screen& screen, std::uint64_t version, std::int32_t x, bool endsRun) {
        screen.beginPicture();
        screen.blit(frames[background], 0, 0);
        const bool repeated = screen.repeatsRun(&owner, version);
        if (!repeated) {
            screen.blit(frames[tile], x, 100);
            screen.blit(frames[figureA], x + 40, 100);
            if (endsRun)
                screen.endRun();
        }
        screen.endPicture();
        return repeated;
    };
    const auto same = [&] {
        return std::memcmp(recorded.pixels, plain.pixels, static_cast<std::size_t>(plain.pixelCount)) == 0;
    };
    EXPECT_FALSE(picture(recorded, first, 10, true)); // nothing to take it from
    picture(plain, first, 10, true);
    EXPECT_TRUE(picture(recorded, first, 10, true));
    EXPECT_FALSE(picture(plain, first, 10, true)) << "a plain Screen keeps no record";
    EXPECT_TRUE(recorded.lastRedrawn().isEmpty());
    EXPECT_TRUE(same());

    const std::uint64_t moved = nextRunVersion();
    EXPECT_FALSE(picture(recorded, moved, 60, true));
    picture(plain, moved, 60, true);
    EXPECT_TRUE(same());
    EXPECT_FALSE(picture(recorded, first, 10, true)) << "only the last picture's runs count";
    picture(plain, first, 10, true);
    EXPECT_TRUE(same());

    // A run whose drawing stopped before its end is not known whole.
    const std::uint64_t open = nextRunVersion();
    EXPECT_FALSE(picture(recorded, open, 30, false));
    EXPECT_FALSE(picture(recorded, open, 30, true));
    picture(plain, open, 30, true);
    EXPECT_TRUE(same());
    EXPECT_NE(nextRunVersion(), open);
}

TEST(RecordedPicture, AFrameGivenNewPixelsIsDrawnAgain)
{
    Pictures pictures;
    const Picture same{{background, 0, 0}, {figureA, 50, 60}};
    pictures.draw(same);
    Frame& figure = pictures.frames[figureA];
    std::fill(figure.pixels, figure.pixels + figure.pixelCount, std::uint8_t{77});
    figure.hasTransparent = false;
    figure.computeBox();
    pictures.draw(same);
    EXPECT_TRUE(pictures.matches());
    EXPECT_EQ(pictures.recorded.pixels[70 * 320 + 60], 77);
}

TEST(RecordedPicture, WritesBetweenPicturesAreRepairedAndReported)
{
    Pictures pictures;
    const Picture scene{{background, 0, 0}, {figureA, 50, 60}};
    pictures.draw(scene);

    // A blit outside any picture: drawn at once, and counted as a change.
    pictures.recorded.forgetChanges();
    pictures.recorded.blit(pictures.frames[tile], 250, 10);
    pictures.reference.blit(pictures.frames[tile], 250, 10);
    EXPECT_EQ(pictures.recorded.changes().boundingBox(), (PixelRect{250, 10, 270, 30}));
    pictures.draw(scene);
    EXPECT_TRUE(pictures.matches());

    // Pixels written straight, with notice: the next picture is drawn whole.
    std::fill(pictures.recorded.pixels, pictures.recorded.pixels + 320 * 40, std::uint8_t{9});
    pictures.recorded.pixelsWrittenDirectly();
    EXPECT_TRUE(pictures.recorded.changes().isWhole());
    pictures.draw(scene);
    EXPECT_TRUE(pictures.matches());
    EXPECT_TRUE(pictures.recorded.lastRedrawn().isWhole());
}

TEST(RecordedPicture, NestedPicturesAreOne)
{
    Pictures pictures;
    pictures.recorded.beginPicture();
    pictures.recorded.blit(pictures.frames[background], 0, 0);
    {
        const ScreenPicture inner(pictures.recorded);
        pictures.recorded.blit(pictures.frames[figureA], 5, 5);
    }
    EXPECT_EQ(pictures.recorded.pixels[10 * 320 + 10], 0); // not drawn before the outer end
    pictures.recorded.endPicture();
    pictures.reference.blit(pictures.frames[background], 0, 0);
    pictures.reference.blit(pictures.frames[figureA], 5, 5);
    pictures.before.assign(pictures.recorded.pixels, pictures.recorded.pixels + pictures.recorded.pixelCount);
    EXPECT_TRUE(pictures.matches());
}

TEST(RecordedPicture, AnotherPaletteChangesTheWholePicture)
{
    RecordedScreen screen;
    Palette first;
    screen.setPalette(&first);
    screen.forgetChanges();
    screen.setPalette(&first);
    EXPECT_TRUE(screen.changes().isEmpty());
    Palette second;
    screen.setPalette(&second);
    EXPECT_TRUE(screen.changes().isWhole());
}

// A row of figures shown every other picture, more of them than the
// comparison looks ahead, between figures that stay: those that stay are
// not drawn again, whether the blinkers have drawers of their own or not,
// and the other figures keep theirs.
TEST(RecordedPicture, FiguresThatBlinkTogetherLeaveTheOthersAlone)
{
    const auto scene = [](bool shown) {
        Picture p{{background, 0, 0}, {figureA, 10, 10, 1}};
        if (shown)
            for (int k = 0; k < 12; ++k)
                p.push_back({figureB, 10 + 24 * k, 200, 2 + k});
        for (int k = 0; k < 6; ++k)
            p.push_back({tile, 20 + 50 * k, 380, 20}); // one drawer, several blits
        p.push_back({figureA, 280, 10, 21});
        return p;
    };
    Pictures pictures;
    pictures.draw(scene(true));
    for (int n = 0; n < 6; ++n) {
        pictures.draw(scene(n % 2 == 1));
        ASSERT_TRUE(pictures.matches()) << "picture " << n;
        const PixelRect box = pictures.recorded.lastRedrawn().boundingBox();
        EXPECT_EQ(box.top, 200) << "picture " << n << ": the figures that stayed were drawn again";
        EXPECT_EQ(box.bottom, 232) << "picture " << n;
        EXPECT_LE(pictures.redrawnArea(), 12 * 32 * 32) << "picture " << n;
    }
}

// Figures wandering, appearing, vanishing and changing places in the list,
// over many pictures: every one equal to a full redraw.
TEST(RecordedPicture, RandomScenesEqualFullRedraws)
{
    std::mt19937 random(11);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    Pictures pictures;
    Picture figures;
    std::array<bool, 7> blinking{};
    for (int n = 0; n < 600; ++n) {
        const int change = pick(8);
        // A drawer number may come back for another figure, as an address
        // is taken again by a new object; some figures have none.
        if (change == 0 || figures.empty())
            figures.insert(figures.begin() + pick(static_cast<int>(figures.size()) + 1),
                           {figureA + pick(3), pick(380) - 30, pick(460) - 30, pick(40)});
        else if (change == 1)
            figures.erase(figures.begin() + pick(static_cast<int>(figures.size())));
        else if (change == 2 && figures.size() > 1)
            std::swap(figures[0], figures[static_cast<std::size_t>(pick(static_cast<int>(figures.size())))]);
        else if (change == 3)
            for (std::size_t k = static_cast<std::size_t>(pick(2)); k < figures.size(); k += 2)
                blinking[k % blinking.size()] = !blinking[k % blinking.size()];
        for (Blit& b : figures)
            if (pick(4) == 0) {
                b.x += pick(7) - 3;
                b.y += pick(7) - 3;
            }
        Picture picture;
        if (n % 50 != 49) // now and then a picture without background
            picture.push_back({n < 300 ? background : otherBackground, 0, 0});
        // Half of the figures or so blink, in and out every picture.
        for (std::size_t k = 0; k < figures.size(); ++k)
            if (!blinking[k % blinking.size()] || n % 2 == 0)
                picture.push_back(figures[k]);
        pictures.draw(picture);
        ASSERT_TRUE(pictures.matches()) << "picture " << n;
    }
}

// A board of cells drawn as one run over the backdrop, as the game's is,
// with figures blinking over it: cells change, the board scrolls, a tile
// gets other pixels, the backdrop changes or is left out, and every picture
// still equals a full redraw.
TEST(RecordedPicture, RandomScenesOverABoardEqualFullRedraws)
{
    std::mt19937 random(5);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    Pictures pictures;
    constexpr int side = 12;
    constexpr int cellSize = 32;
    constexpr int empty = frameKinds;
    std::vector<int> cells(side * side, empty);
    for (int& cell : cells)
        cell = std::array<int, 4>{tile, figureB, empty, empty}[static_cast<std::size_t>(pick(4))];
    int scrollX = 0;
    int scrollY = 0;
    std::uint64_t version = nextRunVersion();
    Picture figures;
    for (int k = 0; k < 6; ++k)
        figures.push_back({figureA + pick(3), pick(340) - 10, pick(420) - 10, 1 + k});
    for (int n = 0; n < 600; ++n) {
        const int change = pick(10);
        if (change == 0) {
            cells[static_cast<std::size_t>(pick(side * side))] =
                std::array<int, 3>{tile, figureB, empty}[static_cast<std::size_t>(pick(3))];
            version = nextRunVersion();
        } else if (change == 1) {
            scrollX += pick(9) - 4;
            scrollY += pick(9) - 4;
            version = nextRunVersion();
        } else if (change == 2 && n % 7 == 0) {
            const auto fresh = makeFrame(20, 20, n, false);
            pictures.frames[tile].assignPixels(20, 20, fresh->pixels);
            version = nextRunVersion();
        }
        for (Blit& b : figures)
            if (pick(3) == 0) {
                b.x += pick(9) - 4;
                b.y += pick(9) - 4;
            }
        Picture lead;
        if (n % 50 != 49)
            lead.push_back({n < 300 ? background : otherBackground, 0, 0});
        if (n % 3 != 0)
            lead.push_back({figureB, 200, 300});
        Picture board;
        for (int c = 0; c < side; ++c)
            for (int r = 0; r < side; ++r)
                if (const int cell = cells[static_cast<std::size_t>(r * side + c)]; cell != empty)
                    board.push_back({cell, c * cellSize - scrollX, r * cellSize - scrollY});
        // The figures blink together, in and out every other picture.
        const Picture shown = n % 2 == 0 ? figures : Picture{};
        pictures.draw(lead, board, version, shown);
        ASSERT_TRUE(pictures.matches()) << "picture " << n;
    }
}

} // namespace
} // namespace vk
