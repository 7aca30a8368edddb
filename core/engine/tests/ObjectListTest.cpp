// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/ObjectList.h"

#include "core/engine/SceneList.h"
#include "core/engine/tests/EngineFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vk {
namespace {

using testing::Probe;

// Objects made for a list; the list owns them once inserted.
class ObjectListTest : public ::testing::Test {
protected:
    // A plain new: a probe that is never put in a list would leak. Each probe refers to the
    // fixture's counter, so the lists are locals of the tests and are gone before it is.
    Probe* make(float depth = 0.0f) { return new Probe(destroyed, depth); }

    // A template so that it serves ObjectList and SceneList alike. It returns addresses, so the
    // tests compare which objects are in the list, not what they contain.
    template <class List>
    static std::vector<const SceneObject*> order(const List& list)
    {
        std::vector<const SceneObject*> result;
        list.forEach([&](const SceneObject& object) { result.push_back(&object); });
        return result;
    }

    int destroyed = 0;
};

TEST_F(ObjectListTest, EmptyListHasNoCursor)
{
    // There is no link to stand on, so each cursor operation must do nothing and report null or
    // false.
    ObjectList list;
    list.rewind();
    EXPECT_EQ(list.current(), nullptr);
    EXPECT_FALSE(list.advance());
    EXPECT_EQ(list.next(), nullptr);
    EXPECT_EQ(list.removeCurrent(), nullptr);
    EXPECT_EQ(list.count(), 0);
}

TEST_F(ObjectListTest, PushesCountReferencesAndLeaveTheCursorOnTheNewLink)
{
    ObjectList list;
    Probe* a = make();
    Probe* b = make();
    list.pushBack(a);
    EXPECT_EQ(list.current(), a);
    list.pushFront(b);
    EXPECT_EQ(list.current(), b);
    list.pushBack(b); // a second membership in the same list is a second reference

    EXPECT_EQ(order(list), (std::vector<const SceneObject*>{b, a, b}));
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(a->listCount, 1);
    EXPECT_EQ(b->listCount, 2);
}

TEST_F(ObjectListTest, WalksFirstToLastAndStopsPastTheEnd)
{
    ObjectList list;
    Probe* a = make();
    Probe* b = make();
    list.pushBack(a);
    list.pushBack(b);

    // The pushes left the cursor on b, so a walk from the start needs this first.
    list.rewind();
    EXPECT_EQ(list.current(), a);
    // next() moves first and then returns the object it reached, so a loop has to take the first
    // one from current().
    EXPECT_EQ(list.next(), b);
    EXPECT_EQ(list.next(), nullptr);
    EXPECT_FALSE(list.advance()); // stays without a cursor
    EXPECT_EQ(list.current(), nullptr);
}

TEST_F(ObjectListTest, InsertionsAroundTheCursorKeepIt)
{
    ObjectList list;
    Probe* a = make();
    Probe* b = make();
    Probe* before = make();
    Probe* after = make();
    list.pushBack(a);
    list.pushBack(b);
    list.rewind();
    list.advance(); // on b
    list.insertBefore(before);
    EXPECT_EQ(list.current(), b);
    list.insertAfter(after);
    EXPECT_EQ(list.current(), b);
    EXPECT_EQ(order(list), (std::vector<const SceneObject*>{a, before, b, after}));
}

TEST_F(ObjectListTest, InsertionsWithoutCursorGoToTheFront)
{
    ObjectList list;
    Probe* a = make();
    Probe* b = make();
    Probe* c = make();
    list.pushBack(a);
    list.rewind();
    // The list is not empty here; only the cursor is gone. So b goes ahead of a, and after the
    // walk below, c goes ahead of both.
    list.advance(); // walked past the end: no cursor
    list.insertAfter(b);
    list.rewind();
    list.advance();
    list.advance();
    list.insertBefore(c);
    EXPECT_EQ(order(list), (std::vector<const SceneObject*>{c, b, a}));
}

TEST_F(ObjectListTest, RemoveCurrentMovesOnAndDeletesOnTheLastReference)
{
    ObjectList first;
    ObjectList second;
    Probe* shared = make();
    Probe* only = make();
    first.pushBack(shared);
    first.pushBack(only);
    second.pushBack(shared);

    first.rewind();
    // The return value tells whether the object survived: its address while another list holds it,
    // null once the last reference went and it was deleted. Either way the cursor moves to the
    // following link.
    EXPECT_EQ(first.removeCurrent(), shared); // still held by `second`
    EXPECT_EQ(shared->listCount, 1);
    EXPECT_EQ(first.current(), only);
    EXPECT_EQ(destroyed, 0);

    EXPECT_EQ(first.removeCurrent(), nullptr); // the last: deleted, and no cursor
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(first.current(), nullptr);
    EXPECT_TRUE(first.empty());

    second.rewind();
    // This was the last reference to the shared probe, its count going from 1 to 0, so it is
    // deleted now and not before.
    EXPECT_EQ(second.removeCurrent(), nullptr);
    EXPECT_EQ(destroyed, 2);
}

TEST_F(ObjectListTest, RemovingTheLastOfSeveralLeavesNoCursor)
{
    ObjectList list;
    Probe* a = make();
    list.pushBack(a);
    list.pushBack(make());
    list.rewind();
    list.advance();
    // The cursor is on the last link. It does not fall back to a, so a caller must rewind before
    // going on.
    list.removeCurrent();
    EXPECT_EQ(list.current(), nullptr);
    EXPECT_EQ(order(list), (std::vector<const SceneObject*>{a}));
}

TEST_F(ObjectListTest, PurgeDeadDropsOnlyTheDeadIncludingNeighbours)
{
    ObjectList list;
    std::vector<Probe*> probes;
    for (int k = 0; k < 5; ++k) {
        probes.push_back(make());
        list.pushBack(probes.back());
    }
    // The dead are two neighbours at the front and one at the end, so the purge has to unlink the
    // first link, the one that takes its place, and the last.
    probes[0]->dead = true;
    probes[1]->dead = true;
    probes[4]->dead = true;
    list.purgeDead();
    EXPECT_EQ(destroyed, 3);
    // The other three pointers in probes now dangle; only the two survivors may still be used.
    EXPECT_EQ(order(list), (std::vector<const SceneObject*>{probes[2], probes[3]}));
    EXPECT_EQ(list.count(), 2);
}

TEST_F(ObjectListTest, ClearOnOneListReleasesItsReferencesAndMarksTheRestDead)
{
    ObjectList first;
    ObjectList second;
    Probe* shared = make();
    Probe* only = make();
    first.pushBack(shared);
    first.pushBack(only);
    second.pushBack(shared);

    // Clearing drops one reference per link. `only` goes from 1 to 0 and is deleted, while
    // `shared` goes from 2 to 1 and lives on, marked dead.
    first.clear();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(destroyed, 1); // `only`
    EXPECT_TRUE(shared->dead);
    EXPECT_EQ(shared->listCount, 1);

    // The dead mark is what makes the other list let go: its own purge drops the last reference
    // and deletes the probe.
    second.purgeDead();
    EXPECT_EQ(destroyed, 2);
}

TEST_F(ObjectListTest, DestroyingAListReleasesEverything)
{
    {
        ObjectList list;
        list.pushBack(make());
        list.pushBack(make());
    }
    // The inner scope has ended, so the list's destructor has already run.
    EXPECT_EQ(destroyed, 2);
}

TEST_F(ObjectListTest, InsertByDepthKeepsDescendingDepthWithTheLaterOfEqualsFirst)
{
    SceneList list;
    Probe* mid = make(50.0f);
    list.insertByDepth(mid); // empty list
    Probe* back = make(200.0f);
    list.insertByDepth(back); // larger than all: before the first
    Probe* front = make(10.0f);
    list.insertByDepth(front); // smaller than all: at the end
    // The list holds depths 200, 50 and 10 here, so 100 belongs between the first two.
    Probe* between = make(100.0f);
    list.insertByDepth(between);
    Probe* equalFirst = make(200.0f);
    list.insertByDepth(equalFirst); // equal to the first: before it
    // Equal to mid, so it goes ahead of it and behind the 100, just as equalFirst went ahead of
    // back.
    Probe* equalMid = make(50.0f);
    list.insertByDepth(equalMid);

    EXPECT_EQ(order(list), (std::vector<const SceneObject*>{equalFirst, back, between, equalMid, mid, front}));
}

TEST_F(ObjectListTest, PassesRunInListOrderAndDrawSkipsTheDead)
{
    SceneList list;
    Probe* a = make();
    Probe* b = make();
    list.pushBack(a);
    list.pushBack(b);
    // Set by hand to stand for a collision from an earlier tick; the probe's own update leaves it
    // alone, so the clearing must come from updateAll().
    a->collisionBits = 0x8000u;

    list.updateAll();
    EXPECT_EQ(a->collisionBits, 0u); // cleared right after update
    b->dead = true;                  // marked during the tick: still stepped, never drawn
    list.stepAll();
    list.drawAll();

    // Only a's log can be read: b has been deleted by now, as the count below shows. The letters
    // prove that a had one update, one step and one draw, in that order.
    EXPECT_EQ(a->log, (std::vector<char>{'u', 's', 'd'}));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(order(list), (std::vector<const SceneObject*>{a}));
}

} // namespace
} // namespace vk
