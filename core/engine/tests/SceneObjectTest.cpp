// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/SceneObject.h"

#include "core/engine/Counter.h"
#include "core/graphics/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vk {
namespace {

// Checks the base object's starting state, its position arithmetic and its ageing, then the
// arithmetic of the biased counter. Positions are kept as floats with truncated integer copies
// beside them, so the tests read both after a move. Ageing is driven by direct tickAge calls or by
// step, and death shows in the dead flag. The counter tests read the stored value through get and
// the displayed one, which is one lower, through shown.
TEST(SceneObject, StartsAliveUnlimitedAndDrawingNowhere)
{
    SceneObject object;

    EXPECT_FALSE(object.dead);
    EXPECT_EQ(object.lifetime, 0xFFFFFFFFu);
    EXPECT_EQ(object.group, 0);
    EXPECT_EQ(object.age, 0u);
    EXPECT_EQ(object.collisionBits, 0u);
    EXPECT_EQ(object.listCount, 0);
    EXPECT_EQ(object.surface, nullptr);
}

TEST(SceneObject, PositionOperationsTruncateTowardZeroAndKeepZWhereTold)
{
    SceneObject object;
    object.setPosition(1.0f, 2.0f, 30.7f);
    object.setPosition(16.9f, 47.2f);
    EXPECT_EQ(object.ix, 16);
    EXPECT_EQ(object.iy, 47);
    EXPECT_EQ(object.iz, 30);

    // 16.9 - 17.5 gives -0.6 and 47.2 + 0.5 gives 47.7; the two-argument form leaves z alone.
    object.moveBy(-17.5f, 0.5f);
    EXPECT_FLOAT_EQ(object.z, 30.7f);
    EXPECT_EQ(object.ix, 0); // -0.6 truncates to 0, not -1
    EXPECT_EQ(object.iy, 47);
    EXPECT_EQ(object.iz, 30);

    object.moveBy(-1.0f, 0.0f, -31.0f);
    EXPECT_EQ(object.ix, -1); // -1.6
    EXPECT_EQ(object.iz, 0);  // -0.3

    // Moves add to the floats, not to the truncated copies: -1.6 + 2 is 0.4, so ix is 0, where -1
    // + 2 would give 1.
    object.moveBy(Vector3{2.0f, 1.0f, -2.0f});
    EXPECT_EQ(object.ix, 0);
    EXPECT_EQ(object.iy, 48);
    EXPECT_EQ(object.iz, -2);
}

TEST(SceneObject, LifetimeEndsAtTheTickAfterIt)
{
    struct Case {
        std::uint32_t lifetime;
        std::uint32_t ticksAlive; // tickAge calls that leave it alive
    };
    // A lifetime of 0 still survives until the first tick, and 100 ends at the 101st.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{100, 100}}) {
        SceneObject object;
        object.lifetime = c.lifetime;
        for (std::uint32_t t = 0; t < c.ticksAlive; ++t) {
            object.tickAge();
        }
        EXPECT_FALSE(object.dead) << "lifetime " << c.lifetime;
        object.tickAge();
        EXPECT_TRUE(object.dead) << "lifetime " << c.lifetime;
    }
}

TEST(SceneObject, AgeSaturatesBelowTheNoLimitValue)
{
    SceneObject object;
    object.age = 0xFFFFFFFDu;
    object.step(); // the base step is tickAge
    EXPECT_EQ(object.age, 0xFFFFFFFEu);
    object.tickAge();
    object.tickAge();
    EXPECT_EQ(object.age, 0xFFFFFFFEu);
    EXPECT_FALSE(object.dead);

    // The age is held at 0xFFFFFFFE, which is already past this limit, so one more tick ends the
    // object even though the age can no longer grow.
    object.lifetime = 0xFFFFFFFDu;
    object.tickAge();
    EXPECT_TRUE(object.dead);
}

TEST(Counter, CarriesABiasOfOne)
{
    Counter counter;
    EXPECT_EQ(counter.get(), 1); // shows 0

    counter.set(4); // shows 3
    counter.add(0); // one fewer
    EXPECT_EQ(counter.get(), 3);
    counter.add(1); // unchanged
    EXPECT_EQ(counter.get(), 3);
    // The stored sum is 3 + 101 - 1 = 103, because both operands carry the bias and one must come
    // off.
    counter.add(101); // 100 more
    EXPECT_EQ(counter.get(), 103);
}

TEST(Counter, ShownAmountsKeepTheBiasInside)
{
    struct Case {
        const char* what;
        std::int32_t startShown;
        std::int32_t addedShown;
        std::int32_t stored;
    };
    const Case cases[] = {
        {"100 points for a level", 0, 100, 101},
        {"a life lost", 3, -1, 3},
        {"nothing added", 7, 0, 8},
        {"the last life", 1, -1, 1},
    };
    for (const Case& c : cases) {
        Counter counter;
        counter.setShown(c.startShown);
        EXPECT_EQ(counter.get(), c.startShown + 1) << c.what;
        counter.addShown(c.addedShown);
        EXPECT_EQ(counter.get(), c.stored) << c.what;
        EXPECT_EQ(counter.shown(), c.startShown + c.addedShown) << c.what;
    }
    Counter fresh;
    EXPECT_EQ(fresh.shown(), 0);
}

TEST(Counter, WrapsInsteadOfOverflowing)
{
    Counter counter;
    counter.set(INT32_MAX);
    // INT32_MAX + 2 - 1 is one past the top and must come round to INT32_MIN.
    counter.add(2);
    EXPECT_EQ(counter.get(), INT32_MIN);
}

} // namespace
} // namespace vk
