// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/Sprite.h"

#include "core/engine/Actor.h"
#include "core/engine/TileMap.h"
#include "core/engine/tests/EngineFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace vk {
namespace {

using testing::ScreenTarget;
using testing::solidFrame;
using testing::solidSet;

// Checks how sprites take their picture and box from a frame, how boxes touch, and how actors add
// movement, animation and blinking on top. The integer position less the frame's hot spot gives
// the place where a picture lands, and the world box follows the position once it is updated.
// Animation and blinking advance inside draw, not update, so those tests count draw calls. Most
// results are read back as pixels from a test screen, with a solid colour per frame to tell which
// one was shown.
TEST(Sprite, TakesTheFramesHotSpotAndBoxAndStartsAt100)
{
    auto frame = solidFrame(12, 8, 3);
    frame->hotSpotX = 2.0f;
    frame->hotSpotY = 1.0f;
    Sprite sprite(frame.get());
    EXPECT_EQ(sprite.frame, frame.get());
    EXPECT_EQ(sprite.imageSet, nullptr);
    EXPECT_TRUE(sprite.visible);
    EXPECT_EQ(sprite.ix, 100);
    EXPECT_EQ(sprite.iz, 100);

    sprite.updateBox();
    EXPECT_FLOAT_EQ(sprite.worldBoxLeft, 98.0f);
    EXPECT_FLOAT_EQ(sprite.worldBoxTop, 99.0f);
    // The box ends on the last pixel and not one past it: 98 + 11 = 109 across, and 99 + 7 = 106
    // down.
    EXPECT_FLOAT_EQ(sprite.worldBoxRight, 109.0f);
    EXPECT_FLOAT_EQ(sprite.worldBoxBottom, 106.0f);
}

TEST(Sprite, BoxesSharingAnEdgeTouchAndApartTheyDoNot)
{
    auto frame = solidFrame(13, 13, 3); // box 0..12: 12 pixels across
    Sprite left(frame.get());
    Sprite right(frame.get());
    left.setPosition(100.0f, 100.0f);
    // Both boxes have the same offset from their positions, so 12 apart puts the right one's left
    // edge exactly on the left one's right edge. The comparison must therefore include equality.
    right.setPosition(112.0f, 100.0f);
    EXPECT_TRUE(left.touches(right));
    EXPECT_TRUE(right.touches(left));

    right.setPosition(112.01f, 112.0f); // corner only on y, apart on x
    EXPECT_FALSE(left.touches(right));
    right.setPosition(112.0f, 112.0f); // corner to corner
    EXPECT_TRUE(left.touches(right));
    right.setPosition(100.0f, 112.01f);
    EXPECT_FALSE(right.touches(left));
}

TEST(Sprite, GrowBoxLastsUntilTheNextFrameIsTaken)
{
    auto set = solidSet(2, 20, 20);
    Sprite sprite(set.get());
    sprite.setPosition(50.0f, 50.0f);
    // The box was 40 to 59. A negative amount pulls each side in by 9, leaving 49 to 50.
    sprite.growBox(-9.0f);
    EXPECT_FLOAT_EQ(sprite.worldBoxLeft, 49.0f);
    EXPECT_FLOAT_EQ(sprite.worldBoxRight, 50.0f);

    sprite.showFrame(1);
    // Taking a frame restores the full box relative to the position; the world edges are read only
    // after this recomputes them.
    sprite.updateBox();
    EXPECT_FLOAT_EQ(sprite.worldBoxLeft, 40.0f);
    EXPECT_FLOAT_EQ(sprite.worldBoxRight, 59.0f);
}

TEST(Sprite, ShowFrameOutOfRangeShowsFrameZeroAndIsIgnoredWithoutASet)
{
    auto set = solidSet(4, 8, 8);
    Sprite fromSet(set.get());
    fromSet.showFrame(2);
    EXPECT_EQ(fromSet.frame, set->frameAt(2));
    // The set has frames 0 to 3. Frame 2 was showing, so falling back to 0 differs from leaving
    // the picture as it was.
    fromSet.showFrame(7);
    EXPECT_EQ(fromSet.frame, set->frameAt(0));

    auto single = solidFrame(8, 8, 1);
    Sprite fromFrame(single.get());
    fromFrame.showFrame(3);
    EXPECT_EQ(fromFrame.frame, single.get());
}

TEST(Sprite, DrawsAroundTheHotSpotAndNotWhenHiddenOrDead)
{
    ScreenTarget target;
    auto frame = solidFrame(4, 4, 7); // hot spot (2, 2)
    Sprite sprite(frame.get());
    sprite.surface = &target.screen;
    // The fraction is dropped before the hot spot is subtracted: 10 - 2 = 8, so the four columns
    // are 8 to 11.
    sprite.setPosition(10.9f, 20.0f); // ix 10
    sprite.draw();
    EXPECT_EQ(target.at(8, 18), 7);
    EXPECT_EQ(target.at(11, 21), 7);
    EXPECT_EQ(target.at(12, 18), 0);
    EXPECT_EQ(target.at(7, 18), 0);

    sprite.setPosition(50.0f, 50.0f);
    sprite.visible = false;
    sprite.draw();
    // Made visible again so that the next draw is stopped by the dead flag alone.
    sprite.visible = true;
    sprite.dead = true;
    sprite.draw();
    EXPECT_EQ(target.at(50, 50), 0);
}

TEST(Sprite, AttachedSpritesDrawInTheBoardsViewCoordinates)
{
    ScreenTarget target;
    auto frame = solidFrame(2, 2, 7); // hot spot (1, 1)
    TileMap board;
    Sprite sprite(frame.get());
    sprite.surface = &target.screen;
    sprite.setPosition(40.0f, 40.0f);
    sprite.attachTo(&board);
    sprite.draw(); // origin and scroll at (0, 0): as if unattached
    EXPECT_EQ(target.at(39, 39), 7);

    board.setViewOrigin(100, 10);
    board.setPosition(32.0f, 5.0f); // scrolled
    sprite.draw();
    // Screen place is map place plus view origin less scroll: x is 39 + 100 - 32 = 107 and y is 39
    // + 10 - 5 = 44.
    EXPECT_EQ(target.at(39 + 100 - 32, 39 + 10 - 5), 7);
}

TEST(Sprite, AnEmptySetOrNullFrameDrawsNothing)
{
    ScreenTarget target;
    ImageSet empty;
    Actor fromEmpty(&empty);
    Actor fromNull(static_cast<Frame*>(nullptr));
    fromEmpty.surface = fromNull.surface = &target.screen;
    // With animation on, draw tries to advance through a set that has no frames, and repeated
    // draws must leave the frame null.
    fromEmpty.setAnimating(true);
    for (int k = 0; k < 3; ++k) {
        fromEmpty.draw();
        fromNull.draw();
    }
    EXPECT_EQ(fromEmpty.frame, nullptr);
    // For a filled set this is the count less one; an empty set must give 0 and not -1.
    EXPECT_EQ(fromEmpty.lastFrame, 0);
    EXPECT_EQ(target.at(100, 100), 0);
}

TEST(Actor, UpdateMovesByTheVelocity)
{
    auto frame = solidFrame(4, 4, 1);
    Actor actor(frame.get());
    actor.velocityX = 0.5f;
    actor.velocityY = -1.0f;
    actor.velocityZ = 2.0f;
    actor.update();
    actor.update();
    actor.update();
    EXPECT_FLOAT_EQ(actor.x, 101.5f);
    EXPECT_EQ(actor.ix, 101);
    EXPECT_EQ(actor.iy, 97);
    EXPECT_EQ(actor.iz, 106);
}

TEST(Actor, AnimationChangesEveryFrameDelayPlusOneDraws)
{
    ScreenTarget target;
    auto set = solidSet(4, 4, 4, 1); // frame k drawn in colour k + 1
    Actor actor(set.get());
    actor.surface = &target.screen;
    EXPECT_EQ(actor.lastFrame, 3);
    actor.setAnimating(true);
    actor.setFrameDelay(1);
    std::vector<std::int32_t> shown;
    for (int k = 0; k < 10; ++k) {
        actor.draw();
        // Colours start at 1, so an untouched pixel would show up here as -1 and not pass for
        // frame 0.
        shown.push_back(target.at(100, 100) - 1);
    }
    // The delay counter moves before the picture is drawn, so frame 0 appears once at first and
    // twice after the wrap.
    EXPECT_EQ(shown, (std::vector<std::int32_t>{0, 1, 1, 2, 2, 3, 3, 0, 0, 1}));
}

TEST(Actor, AnimationWrapsToItsFirstFrame)
{
    auto set = solidSet(5, 4, 4);
    Actor actor(set.get());
    actor.setAnimating(true);
    actor.firstFrame = 2;
    // Without a delay each draw advances first, so the first index seen is 3, and after 4 it
    // returns to firstFrame, not to 0. The actor is given no surface, yet the animation still
    // runs.
    actor.frameIndex = 2;
    std::vector<std::int32_t> indices;
    for (int k = 0; k < 5; ++k) {
        actor.draw();
        indices.push_back(actor.frameIndex);
    }
    EXPECT_EQ(indices, (std::vector<std::int32_t>{3, 4, 2, 3, 4}));
}

TEST(Actor, BlinkCycleCountsDraws)
{
    struct Case {
        std::int32_t on;
        std::int32_t off;
        bool viaPeriod;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        // The first cycle is one draw short, since the timer starts at 0.
        {3, 3, true, {true, true, false, false, false, true, true, true, false, false, false, true}},
        {1, 1, true, {false, true, false, true}},
        {2, 1, false, {true, false, true, true, false, true}},
    };
    ScreenTarget target;
    auto frame = solidFrame(2, 2, 9);
    for (const Case& c : cases) {
        // A new actor for each case, so that its blink timer starts at 0 again.
        Actor actor(frame.get());
        actor.surface = &target.screen;
        if (c.viaPeriod) {
            actor.setBlinkPeriod(c.on);
        } else {
            actor.setBlinkTimes(c.on, c.off);
        }
        actor.setBlinking(true);
        std::vector<bool> shown;
        for (std::size_t k = 0; k < c.shown.size(); ++k) {
            // Wiped before each draw; otherwise a pixel left by an earlier one would make a hidden
            // actor look shown.
            std::memset(target.screen.pixels, 0, static_cast<std::size_t>(target.screen.pixelCount));
            // The timer advances before the actor is shown or hidden. With 2 on and 1 off it reads
            // 1, 2, 0, 1, 2, 0, and the actor shows while it is below 2.
            actor.draw();
            shown.push_back(target.at(100, 100) == 9);
        }
        EXPECT_EQ(shown, c.shown) << c.on << "/" << c.off;
    }
}

TEST(Actor, SetBlinkTimesKeepsThePlaceInTheCycle)
{
    auto frame = solidFrame(2, 2, 9);
    Actor actor(frame.get());
    actor.setBlinking(true);
    actor.setBlinkPeriod(4);
    actor.draw();
    actor.draw();
    actor.setBlinkTimes(1, 5);
    // Two draws brought the timer to 2, and changing the times leaves it there, which is already
    // in the hidden part of a cycle with 1 on.
    EXPECT_EQ(actor.blinkTimer, 2);
    // Setting a period, by contrast, starts the cycle over.
    actor.setBlinkPeriod(2);
    EXPECT_EQ(actor.blinkTimer, 0);
}

} // namespace
} // namespace vk
