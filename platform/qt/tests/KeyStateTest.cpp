// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/KeyState.h"

#include <Qt>
#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(KeyState, MapsTheGameKeysAndNothingElse)
{
    const struct {
        int qtKey;
        std::optional<Key> key;
    } cases[] = {
        {Qt::Key_Right, Key::Right},    {Qt::Key_Down, Key::Down},   {Qt::Key_Left, Key::Left},
        {Qt::Key_Up, Key::Up},          {Qt::Key_Space, Key::Space}, {Qt::Key_Return, Key::Return},
        {Qt::Key_Enter, Key::Return},   {Qt::Key_F1, Key::F1},       {Qt::Key_A, std::nullopt},
        {Qt::Key_Escape, std::nullopt}, {Qt::Key_F2, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyState().gameKey(c.qtKey), c.key) << c.qtKey;
}

TEST(KeyState, PressAndRelease)
{
    KeyState keys;
    EXPECT_FALSE(keys.isDown(Key::Left));
    keys.press(Qt::Key_Left);
    EXPECT_TRUE(keys.isDown(Key::Left));
    EXPECT_FALSE(keys.isDown(Key::Right));
    keys.release(Qt::Key_Left);
    EXPECT_FALSE(keys.isDown(Key::Left));
}

TEST(KeyState, ReturnIsUpOnlyWhenBothReturnKeysAreUp)
{
    KeyState keys;
    keys.press(Qt::Key_Return);
    keys.press(Qt::Key_Enter);
    keys.release(Qt::Key_Return);
    EXPECT_TRUE(keys.isDown(Key::Return));
    keys.release(Qt::Key_Enter);
    EXPECT_FALSE(keys.isDown(Key::Return));
}

TEST(KeyState, RepeatedPressesAndStrayReleasesDoNotUnbalanceTheCount)
{
    KeyState keys;
    // A release whose press went elsewhere, then the same press seen twice.
    keys.release(Qt::Key_Space);
    keys.press(Qt::Key_Space);
    keys.press(Qt::Key_Space);
    EXPECT_TRUE(keys.isDown(Key::Space));
    keys.release(Qt::Key_Space);
    EXPECT_FALSE(keys.isDown(Key::Space));
}

TEST(KeyState, ATapBetweenTwoQueriesCountsAsDownOnce)
{
    KeyState keys;
    keys.press(Qt::Key_Space);
    keys.release(Qt::Key_Space);
    EXPECT_TRUE(keys.isDown(Key::Space));
    EXPECT_FALSE(keys.isDown(Key::Space));
    // Only the tapped key answers; a held key keeps answering.
    keys.press(Qt::Key_Left);
    keys.press(Qt::Key_Right);
    keys.release(Qt::Key_Right);
    EXPECT_FALSE(keys.isDown(Key::Up));
    for (int query = 0; query < 3; ++query)
        EXPECT_TRUE(keys.isDown(Key::Left));
    EXPECT_TRUE(keys.isDown(Key::Right));
    EXPECT_FALSE(keys.isDown(Key::Right));
}

TEST(KeyState, ReleaseAllLiftsEveryKey)
{
    KeyState keys;
    keys.press(Qt::Key_Up);
    keys.press(Qt::Key_Space);
    keys.press(Qt::Key_F1);
    keys.releaseAll();
    // Nor do they count as tapped: the focus went away while they were held.
    for (Key k : {Key::Up, Key::Space, Key::F1})
        EXPECT_FALSE(keys.isDown(k));
    // A release arriving after the focus came back changes nothing.
    keys.release(Qt::Key_Up);
    keys.press(Qt::Key_Up);
    EXPECT_TRUE(keys.isDown(Key::Up));
}

} // namespace
} // namespace vk
