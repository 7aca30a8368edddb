// SPDX-License-Identifier: GPL-3.0-or-later
// The game's pictures drawn again only where they changed, over whole games
// of the random bot (title, levels, play, game over, new games, a pause),
// compared tick by tick with the same game drawn whole on every tick.

#include "core/demo/HeldKeys.h"
#include "core/engine/Game.h"
#include "core/graphics/PausedPicture.h"
#include "core/redraw/RecordedScreen.h"
#include "core/seams/Clock.h"
#include "core/world/ProgramObjects.h"
#include "core/world/World.h"

#include "tools/sim/RandomBot.h"

#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vk::sim {
namespace {

// Checks pictures redrawn in parts against pictures redrawn whole by playing the same bot game
// twice. Both games get equal seeds, so their keys and clocks agree. Before each tick one screen
// forgets its reported changes, while the other is marked as written directly so that it is drawn
// whole. After a drawn tick the two pictures must be equal, and a pixel that differs from the copy
// taken before the tick must lie in the reported region.
class BotGame {
public:
    BotGame(std::uint32_t seed, std::uint32_t botSeed) : bot(botSeed), clock(seed)
    {
        objects.keyboard().setKeySource(&keys);
        game = std::make_unique<Game>(clock,
                                      [this](Game& g) { return std::make_unique<World>(g, screen, clock, objects); });
    }
    ~BotGame() { objects.keyboard().setKeySource(nullptr); }
    // The game's factory holds `this` and the keyboard the address of `keys`, so a copy would go
    // on using the first object's members.
    BotGame(const BotGame&) = delete;
    BotGame& operator=(const BotGame&) = delete;

    void tick()
    {
        keys.set(bot.nextKeys());
        game->tick();
        if (keys.isDown(Key::F1))
            game->newGameRequested = true;
    }
    bool drawn() const { return game->lastTickDrawn(); }

    RecordedScreen screen;

private:
    demo::HeldKeys keys;
    RandomBot bot;
    ProgramObjects objects{embeddedResourceSource()};
    VirtualClock clock;
    // Declared last and so destroyed first, while the screen, clock and objects that its World was
    // given still exist.
    std::unique_ptr<Game> game;
};

// Right and bottom are exclusive: a rectangle from left 2 to right 5 covers x = 2, 3 and 4.
bool inside(const ChangedRegion& region, std::int32_t x, std::int32_t y)
{
    for (const PixelRect& r : region.rects())
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

class DrawnPictures : public testing::TestWithParam<std::uint32_t> {};

TEST_P(DrawnPictures, EqualPicturesDrawnWholeAndReportTheirChanges)
{
    const std::uint32_t seed = GetParam();
    BotGame inParts(seed, seed);
    BotGame whole(seed, seed);
    PausedPicture pause;
    std::vector<std::uint8_t> before;
    int drawnInParts = 0;
    int drawnTicks = 0;
    for (int t = 0; t < 4000; ++t) {
        // True at ticks 500, 1500, 2500 and 3500.
        if (t % 1000 == 500) { // a pause, dimmed and put back, between two ticks
            pause.show(inParts.screen, inParts.screen.paletteToPresent(), "PAUS");
            EXPECT_TRUE(inParts.screen.changes().isWhole());
            pause.hide(inParts.screen);
        }
        // Copied once the pause is hidden and just before the changes are forgotten, so that the
        // copy and the report both start from the same picture.
        before.assign(inParts.screen.pixels, inParts.screen.pixels + inParts.screen.pixelCount);
        inParts.screen.forgetChanges();
        whole.screen.pixelsWrittenDirectly();
        inParts.tick();
        whole.tick();
        ASSERT_EQ(inParts.drawn(), whole.drawn());
        if (!inParts.drawn())
            continue;
        ++drawnTicks;
        if (!inParts.screen.lastRedrawn().isWhole())
            ++drawnInParts;
        const RecordedScreen& a = inParts.screen;
        const ChangedRegion& changes = a.changes();
        for (std::int32_t y = 0; y < a.height; ++y) {
            const auto row = static_cast<std::size_t>(y * a.width);
            const auto rowBytes = static_cast<std::size_t>(a.width);
            const bool same = std::equal(a.pixels + row, a.pixels + row + rowBytes, whole.screen.pixels + row);
            const bool unchanged = std::equal(a.pixels + row, a.pixels + row + rowBytes, before.data() + row);
            // A row equal to both pictures can fail neither check. Only other rows are walked
            // pixel by pixel, which also lets a failure name the exact place.
            if (same && unchanged)
                continue;
            for (std::int32_t x = 0; x < a.width; ++x) {
                const auto i = row + static_cast<std::size_t>(x);
                ASSERT_EQ(a.pixels[i], whole.screen.pixels[i]) << "tick " << t << " at " << x << ", " << y;
                if (a.pixels[i] != before[i]) {
                    ASSERT_TRUE(inside(changes, x, y)) << "tick " << t << " changed unreported at " << x << ", " << y;
                }
            }
        }
    }
    // Most pictures change in a few places only: drawing them whole each
    // time would pass the comparison, but not this.
    EXPECT_GT(drawnInParts, drawnTicks / 2);
}

// Each value serves as both the clock's seed and the bot's.
INSTANTIATE_TEST_SUITE_P(BotSeeds, DrawnPictures, testing::Values(1u, 42u, 1234u));

} // namespace
} // namespace vk::sim
