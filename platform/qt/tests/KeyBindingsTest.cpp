// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/KeyBindings.h"

#include "platform/qt/KeyState.h"
#include "platform/qt/ReadableKeyNames.h"

#include <Qt>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vk {
namespace {

// Checks how keys are tied to the game's actions: which choices are refused and in what words, how
// bindings are written to settings and read back, and how they drive KeyState. Bindings start from
// defaults() and change through assign(), which refuses a taken key and then leaves them as they
// were. What settingText() writes, fromSettings() must read back to equal bindings. KeyState takes
// finished bindings through setBindings() and translates Qt's keys into the game's.
TEST(KeyBindings, RefusesTakenAndProgramKeys)
{
    KeyBindings keys = KeyBindings::defaults();
    // An action has two places, 0 and 1, and the key 0 means no key. Clearing place 1 is allowed,
    // but place 0 must keep a key, and place 2 does not exist. The reasons hold Swedish and
    // English text parted by a slash; a part of the text is enough to match.
    const struct {
        Action action;
        std::size_t place;
        int qtKey;
        const char* refusedBecause; // empty: allowed
    } cases[] = {
        {Action::Fire, 0, Qt::Key_Control, ""},
        {Action::Fire, 1, Qt::Key_X, ""},
        // Its own place: choosing the key it has changes nothing.
        {Action::Left, 0, Qt::Key_Left, ""},
        {Action::Fire, 0, Qt::Key_Left, "Pil vänster används redan till Vänster/Left arrow is already used for Left"},
        {Action::Start, 0, Qt::Key_Enter, "Num Enter används redan till Starta/Num Enter is already used for Start"},
        {Action::Up, 1, Qt::Key_Up, "Pil upp används redan till Upp/Up arrow is already used for Up"},
        {Action::Fire, 0, Qt::Key_F1, "is used by the program"},
        {Action::Fire, 0, Qt::Key_F10, "is used by the program"},
        {Action::Fire, 0, Qt::Key_F11, "is used by the program"},
        {Action::Fire, 0, Qt::Key_Escape, "Esc används av programmet/Esc is used by the program"},
        {Action::Fire, 0, Qt::Key_P, "is used by the program"},
        {Action::Fire, 0, Qt::Key_M, "is used by the program"},
        {Action::Fire, 0, Qt::Key_Alt, "is used by the program"},
        {Action::Fire, 0, 0, "needs a key"},
        {Action::Fire, 1, 0, ""},
        {Action::Fire, 2, Qt::Key_X, "No such place"},
    };
    for (const auto& c : cases) {
        const auto why = keys.refusal(c.action, c.place, c.qtKey);
        // Allowed keys need a check of their own: searching for an empty text succeeds in every
        // string, so the other branch would let a refusal pass.
        if (*c.refusedBecause == '\0')
            EXPECT_FALSE(why) << c.qtKey << ": " << why.value_or("");
        else
            EXPECT_NE(why.value_or("").find(c.refusedBecause), std::string::npos)
                << c.qtKey << ": " << why.value_or("");
    }
    EXPECT_FALSE(keys.assign(Action::Fire, 0, Qt::Key_Left));
    // Covers the loop too: refusal() only answers and must not have changed the bindings in any of
    // the cases.
    EXPECT_EQ(keys, KeyBindings::defaults());
    ASSERT_TRUE(keys.assign(Action::Fire, 1, Qt::Key_X));
    EXPECT_EQ(keys.actionOf(Qt::Key_X), Action::Fire);
    // X went to place 1, so the space bar at place 0 still fires.
    EXPECT_EQ(keys.actionOf(Qt::Key_Space), Action::Fire);
    EXPECT_FALSE(keys.actionOf(Qt::Key_Y));
}

TEST(ReadableKeyNames, KeysWithoutANameOfOurOwnKeepQtsName)
{
    EXPECT_EQ(readableKeyName(Qt::Key_Q, true), "Q");
    EXPECT_EQ(readableKeyName(Qt::Key_F5, false), "F5");
    EXPECT_EQ(readableKeyName(Qt::Key_Space, true), "Mellanslag");
    EXPECT_EQ(readableKeyName(Qt::Key_Backspace, true), "Backsteg");
}

TEST(KeyBindings, SettingsKeepNamesAndFallBackPerAction)
{
    KeyBindings keys = KeyBindings::defaults();
    ASSERT_TRUE(keys.assign(Action::Fire, 0, Qt::Key_Control));
    ASSERT_TRUE(keys.assign(Action::Fire, 1, Qt::Key_X));
    // Names stand in the order of the places with a blank between them; an empty second place is
    // left out, as with Left below.
    EXPECT_EQ(keys.settingText(Action::Fire), "Control X");
    EXPECT_EQ(keys.settingText(Action::Start), "Return Enter");
    EXPECT_EQ(keys.settingText(Action::Left), "Left");

    std::map<std::string, std::string> stored;
    for (Action a : gameActions)
        stored[actionSetting(a)] = keys.settingText(a);
    // Holds stored by reference, so each new set of texts assigned below is seen without a new
    // reader. A setting that is absent gives nullopt, and its action keeps its usual keys.
    auto read = [&stored](const char* name) -> std::optional<std::string> {
        const auto it = stored.find(name);
        return it == stored.end() ? std::nullopt : std::optional(it->second);
    };
    EXPECT_EQ(KeyBindings::fromSettings(read), keys);

    // The arrows swapped round: each setting alone clashes with the usual
    // keys, together they are fine.
    stored = {{"keyLeft", "Right"}, {"keyRight", "Left"}};
    const KeyBindings swapped = KeyBindings::fromSettings(read);
    EXPECT_EQ(swapped.actionOf(Qt::Key_Right), Action::Left);
    EXPECT_EQ(swapped.actionOf(Qt::Key_Left), Action::Right);
    EXPECT_EQ(swapped.actionOf(Qt::Key_Space), Action::Fire);

    // Unusable texts: the action keeps its usual keys.
    for (const char* bad : {"", "Nonsense", "F1", "Ctrl+A", "A B C", "Left", "Volume Down"}) {
        // Among these, "A B C" names three keys for two places, "F1" belongs to the program and
        // "Left" is taken by another action. The check on Left's keys shows that the clash does
        // not cost Left its arrow.
        stored = {{"keyFire", bad}};
        const KeyBindings read1 = KeyBindings::fromSettings(read);
        EXPECT_EQ(read1.keys(Action::Fire), KeyBindings::defaults().keys(Action::Fire)) << bad;
        EXPECT_EQ(read1.keys(Action::Left), KeyBindings::defaults().keys(Action::Left)) << bad;
    }
    // Up took the space bar and fire's own setting is unusable: fire would
    // be left without a key, so every action has its usual keys again.
    stored = {{"keyUp", "Space"}, {"keyFire", "F11"}};
    EXPECT_EQ(KeyBindings::fromSettings(read), KeyBindings::defaults());
    // With fire's setting usable, up keeps the space bar.
    stored = {{"keyUp", "Space"}, {"keyFire", "X"}};
    EXPECT_EQ(KeyBindings::fromSettings(read).actionOf(Qt::Key_Space), Action::Up);
    // One name in the setting fills place 0 only; 0 marks the second place as empty.
    EXPECT_EQ(KeyBindings::fromSettings(read).keys(Action::Up)[1], 0);
}

TEST(KeyState, RemappedKeysDriveTheGameKeysAndTheOldOnesNoLonger)
{
    KeyState state;
    KeyBindings keys = KeyBindings::defaults();
    ASSERT_TRUE(keys.assign(Action::Fire, 0, Qt::Key_Control));
    ASSERT_TRUE(keys.assign(Action::Fire, 1, Qt::Key_X));
    ASSERT_TRUE(keys.assign(Action::Left, 1, Qt::Key_A));
    state.setBindings(keys);

    // Control took place 0 from the space bar, so pressing the space bar no longer reaches the
    // game's key for firing, which is Key::Space whatever Qt key drives it.
    state.press(Qt::Key_Space);
    EXPECT_FALSE(state.isDown(Key::Space));
    state.press(Qt::Key_Control);
    state.press(Qt::Key_X);
    state.release(Qt::Key_Control);
    // Fire stays down while the other of its keys is held.
    EXPECT_TRUE(state.isDown(Key::Space));
    state.release(Qt::Key_X);
    // Reads up at once because the query above has already seen the key down; a press and release
    // with no query between them would still answer true once.
    EXPECT_FALSE(state.isDown(Key::Space));

    state.press(Qt::Key_A);
    EXPECT_TRUE(state.isDown(Key::Left));
    EXPECT_EQ(state.gameKey(Qt::Key_A), Key::Left);
    // F1 cannot be given to an action, yet it reaches the game under any of these bindings.
    EXPECT_EQ(state.gameKey(Qt::Key_F1), Key::F1);
    // New bindings: what was held reads up.
    state.setBindings(KeyBindings::defaults());
    EXPECT_FALSE(state.isDown(Key::Left));
    // The release of a key held across the change arrives when A is no longer bound, and must not
    // upset the state of Left.
    state.release(Qt::Key_A);
    EXPECT_FALSE(state.isDown(Key::Left));
}

} // namespace
} // namespace vk
