// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/Scene.h"

#include "core/engine/Actor.h"
#include "core/engine/tests/EngineFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace vk {
namespace {

using testing::Probe;

// Checks how a scene takes ownership of objects, files them by group, pairs groups for collision
// and runs its collision pass. Adding an object puts it in the main list and, if its group number
// is in range, in that group's list as well, so one object can sit in two lists and must still be
// destroyed once. The pair masks decide which groups the pass compares. The later tests run the
// pass together with stepping, updating, drawing and purging, because what an actor sees of a
// collision depends on that order.
TEST(Scene, AddHandsTheObjectToTheMainListAndItsGroup)
{
    int destroyed = 0;
    {
        Scene scene;
        Probe* ghostLike = scene.add(std::make_unique<Probe>(destroyed, 100.0f, 1));
        EXPECT_EQ(ghostLike->listCount, 2);
        EXPECT_EQ(scene.objects.count(), 1);
        EXPECT_EQ(scene.groups[1].count(), 1);

        // Out of range: kept in the main list only, never indexed past the groups.
        Probe* stray = scene.add(std::make_unique<Probe>(destroyed, 100.0f, 16));
        // A negative group needs its own check: testing only the upper bound would let -1 through
        // to the group array.
        Probe* negative = scene.add(std::make_unique<Probe>(destroyed, 100.0f, -1));
        EXPECT_EQ(stray->listCount, 1);
        EXPECT_EQ(negative->listCount, 1);
        EXPECT_EQ(scene.objects.count(), 3);

        EXPECT_EQ(scene.add(std::unique_ptr<SceneObject>()), nullptr);
    }
    // The first object was in two lists and the others in one, yet the count is 3 and not 4. The
    // null add contributes nothing.
    EXPECT_EQ(destroyed, 3);
}

TEST(Scene, AddedObjectsWithoutASurfaceDrawIntoTheScenes)
{
    int destroyed = 0;
    testing::ScreenTarget sceneScreen;
    testing::ScreenTarget ownScreen;
    Scene scene;
    Probe* before = scene.add(std::make_unique<Probe>(destroyed));
    EXPECT_EQ(before->surface, nullptr) << "added before the Scene had a surface";

    // The surface is taken at the moment of adding, so an object added before this line keeps its
    // null pointer. Set the scene's surface first if its objects are to draw.
    scene.drawSurface = &sceneScreen.screen;
    Probe* given = scene.add(std::make_unique<Probe>(destroyed));
    auto withOwn = std::make_unique<Probe>(destroyed);
    withOwn->surface = &ownScreen.screen;
    Probe* kept = scene.add(std::move(withOwn));
    EXPECT_EQ(given->surface, &sceneScreen.screen);
    EXPECT_EQ(kept->surface, &ownScreen.screen);
}

TEST(Scene, PurgeAllAndClearAllDestroyEachObjectExactlyOnce)
{
    int destroyed = 0;
    Scene scene;
    // Groups 15 and 0 are the two ends of the valid range, so clearAll has to reach the whole
    // array.
    Probe* a = scene.add(std::make_unique<Probe>(destroyed, 0.0f, 2));
    scene.add(std::make_unique<Probe>(destroyed, 0.0f, 15));
    scene.add(std::make_unique<Probe>(destroyed, 0.0f, 0));

    a->dead = true;
    // The purge destroys the object, so the pointer a must not be used from here on; only the
    // lists and the counter are read.
    scene.purgeAll();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(scene.objects.count(), 2);
    EXPECT_TRUE(scene.groups[2].empty());

    scene.clearAll();
    EXPECT_EQ(destroyed, 3);
    EXPECT_TRUE(scene.objects.empty());
    for (const SceneList& list : scene.groups) {
        EXPECT_TRUE(list.empty());
    }
}

TEST(Scene, EnablePairSetsTheHigherBitInTheLowerMask)
{
    Scene scene;
    // The game's pairs, in the order the world enables them.
    scene.enablePair(1, 15);
    // Given in falling order on purpose: the bit must still land in mask 4, as bit 15, and not in
    // mask 15.
    scene.enablePair(15, 4);
    scene.enablePair(9, 15);
    scene.enablePair(2, 1);
    for (std::size_t i = 0; i < scene.pairMasks.size(); ++i) {
        // Mask 1 collects two partners, 4 + 32768 = 32772, which shows that a second enablePair
        // adds to the mask and does not replace it.
        const std::int32_t expected = i == 1 ? (1 << 2) | (1 << 15) : (i == 4 || i == 9) ? (1 << 15) : 0;
        EXPECT_EQ(scene.pairMasks[i], expected) << "mask " << i;
    }
    // Asked with the higher group first, so the lookup must order its arguments as enablePair
    // does.
    EXPECT_TRUE(scene.pairEnabled(15, 1));
    EXPECT_FALSE(scene.pairEnabled(1, 4));
}

TEST(Scene, SelfPairsAndGroupsOutsideTheListsAreRefused)
{
    Scene scene;
    scene.enablePair(3, 3);
    scene.enablePair(-1, 4);
    scene.enablePair(4, 16);
    // Bit 31 would still fit a 32-bit mask, so the refusal has to come from the number of groups
    // and not from the mask's width.
    scene.enablePair(0, 31);
    for (std::int32_t mask : scene.pairMasks) {
        EXPECT_EQ(mask, 0);
    }
}

// Actors of the game's groups around one point, each with an 11 x 11 box.
class CollisionPassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The box runs from 0 to 11 around a hot spot at (6, 6), so an actor at 100 covers 94 to
        // 105. The distances in the tests below build on this: centres 11 apart touch, 12 apart do
        // not.
        frame = testing::solidFrame(12, 12, 5);
        scene.enablePair(1, 15);
        scene.enablePair(4, 15);
        scene.enablePair(9, 15);
        scene.enablePair(1, 2);
    }

    Actor* actorAt(std::int32_t groupNumber, float px, float py)
    {
        auto actor = std::make_unique<Actor>(frame.get());
        // The group must be set before the add, which files the object by the number it has then.
        actor->group = groupNumber;
        actor->setPosition(px, py);
        return scene.add(std::move(actor));
    }

    // Declared before the scene and so destroyed after it, since the actors owned by the scene
    // point to this frame.
    std::unique_ptr<Frame> frame;
    Scene scene;
};

TEST_F(CollisionPassTest, EnabledPairsSetEachOthersGroupBitAndHit)
{
    Actor* player = actorAt(15, 100.0f, 100.0f);
    Actor* ghost = actorAt(1, 105.0f, 100.0f);
    // It covers 106 to 117 on x: the ghost reaches 110, the player only 105.
    Actor* box = actorAt(2, 112.0f, 100.0f);   // touches the ghost, not the player
    Actor* cherry = actorAt(4, 100.0f, 95.0f); // touches the ghost too: not a pair
    Actor* digit = actorAt(9, 95.0f, 100.0f);
    Actor* otherGhost = actorAt(1, 100.0f, 105.0f); // ghosts are not paired with ghosts
    Actor* farGhost = actorAt(1, 200.0f, 200.0f);

    scene.collisionPass();

    // Bits 1, 4 and 9 come from separate partners, so each touch must add its bit to those already
    // there.
    EXPECT_EQ(player->collisionBits, (1u << 1) | (1u << 4) | (1u << 9));
    EXPECT_EQ(ghost->collisionBits, (1u << 2) | (1u << 15));
    EXPECT_EQ(box->collisionBits, 1u << 1);
    EXPECT_EQ(cherry->collisionBits, 1u << 15);
    EXPECT_EQ(digit->collisionBits, 1u << 15);
    EXPECT_EQ(otherGhost->collisionBits, 1u << 15);
    EXPECT_EQ(farGhost->collisionBits, 0u);
    for (Actor* actor : {player, ghost, box, cherry, digit, otherGhost}) {
        EXPECT_TRUE(actor->hit);
    }
    EXPECT_FALSE(farGhost->hit);
}

TEST_F(CollisionPassTest, NonCollidableActorsAreNeverHitButInvisibleOnesAre)
{
    Actor* player = actorAt(15, 100.0f, 100.0f);
    Actor* knockedOut = actorAt(1, 100.0f, 100.0f);
    knockedOut->collidable = false;
    Actor* hidden = actorAt(9, 100.0f, 100.0f);
    hidden->visible = false;

    scene.collisionPass();

    EXPECT_FALSE(knockedOut->hit);
    EXPECT_EQ(knockedOut->collisionBits, 0u);
    // touches still ran for it: its box follows its position
    EXPECT_FLOAT_EQ(knockedOut->worldBoxLeft, 94.0f);
    EXPECT_TRUE(hidden->hit);
    EXPECT_EQ(player->collisionBits, 1u << 9);
}

TEST_F(CollisionPassTest, HitStaysUntilTheActorClearsItAndBitsUntilTheNextUpdate)
{
    Actor* player = actorAt(15, 100.0f, 100.0f);
    Actor* ghost = actorAt(1, 100.0f, 100.0f);
    scene.collisionPass();
    // Moved away after the pass, so the bits read next can only be left over from it.
    ghost->setPosition(300.0f, 300.0f);

    scene.objects.stepAll();
    EXPECT_EQ(player->collisionBits, 1u << 1); // step sees this tick's bits
    scene.objects.updateAll();
    scene.collisionPass();
    EXPECT_EQ(player->collisionBits, 0u);
    // The second pass found no touch, yet hit is still set: the actor's own code has to reset it
    // once it has dealt with the hit.
    EXPECT_TRUE(player->hit);
}

TEST_F(CollisionPassTest, ADeadActorStillCollidesAndStepsButIsNotDrawn)
{
    testing::ScreenTarget target;
    scene.drawSurface = &target.screen;
    auto drawnFrame = testing::solidFrame(12, 12, 9);
    auto ghost = std::make_unique<Actor>(drawnFrame.get());
    ghost->group = 1;
    ghost->setPosition(100.0f, 100.0f);
    ghost->dead = true; // as if another object's update had marked it
    Actor* deadGhost = scene.add(std::move(ghost));
    Actor* player = actorAt(15, 100.0f, 100.0f);
    // Both actors stand on the same point, so the player is hidden to make sure that a coloured
    // pixel there could only come from the dead ghost.
    player->visible = false;

    scene.collisionPass();
    scene.objects.stepAll();
    EXPECT_TRUE(player->hit);
    EXPECT_EQ(deadGhost->age, 1u);

    scene.objects.drawAll();
    EXPECT_EQ(target.at(100, 100), 0);
    // Drawing has dropped the dead ghost from the main list, leaving the player. The group list
    // still holds the ghost, so it stays alive in memory until that list lets go too.
    EXPECT_EQ(scene.objects.count(), 1);
    EXPECT_EQ(scene.groups[1].count(), 1); // until the next purge of its group
    scene.purgeAll();
    EXPECT_TRUE(scene.groups[1].empty());
}

TEST_F(CollisionPassTest, ObjectsWithoutABoxInAPairedGroupArePassedOver)
{
    int destroyed = 0;
    // Group 1 is paired with 15, so the pass does meet this object, and it must skip it without
    // treating it as an actor.
    scene.add(std::make_unique<Probe>(destroyed, 0.0f, 1));
    Actor* player = actorAt(15, 0.0f, 0.0f);
    scene.collisionPass();
    EXPECT_FALSE(player->hit);
}

} // namespace
} // namespace vk
