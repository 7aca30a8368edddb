// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/FullScreenState.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

using Change = FullScreenState::Change;

// Checks that the wish for full screen is kept apart from the state in force. Toggles, setWanted()
// and a lost focus alter the wish, and nextChange(), asked once per pass, hands out the step that
// is due and counts it as done, so asking again gives None. Minimising suspends these steps until
// restored() is called.
TEST(FullScreenState, ToggleEntersOnTheNextPassAndLeavesOnTheNextToggle)
{
    FullScreenState state;
    EXPECT_EQ(state.nextChange(), Change::None);
    state.toggleWish();
    EXPECT_FALSE(state.active()); // only the wish changed
    EXPECT_EQ(state.nextChange(), Change::Enter);
    EXPECT_TRUE(state.active());
    EXPECT_EQ(state.nextChange(), Change::None);
    state.toggleWish();
    EXPECT_EQ(state.nextChange(), Change::Leave);
    EXPECT_FALSE(state.active());
    EXPECT_EQ(state.nextChange(), Change::None);
}

TEST(FullScreenState, TwoTogglesBeforeAPassChangeNothing)
{
    FullScreenState state;
    state.toggleWish();
    state.toggleWish();
    EXPECT_EQ(state.nextChange(), Change::None);
}

TEST(FullScreenState, FocusLostToAnotherApplicationReturnsToAWindow)
{
    FullScreenState state;
    state.setWanted(true);
    ASSERT_EQ(state.nextChange(), Change::Enter);
    state.focusLostToOtherApplication();
    EXPECT_EQ(state.nextChange(), Change::Leave);
    // In a window, losing the focus changes nothing.
    state.focusLostToOtherApplication();
    EXPECT_EQ(state.nextChange(), Change::None);
}

TEST(FullScreenState, MinimisedFromFullScreenComesBackFullScreen)
{
    FullScreenState state;
    state.setWanted(true);
    ASSERT_EQ(state.nextChange(), Change::Enter);
    state.minimized();
    // Minimising also takes the focus away; nothing is rearranged while
    // minimised, which would bring the window back.
    state.focusLostToOtherApplication();
    EXPECT_EQ(state.nextChange(), Change::None);
    state.restored();
    EXPECT_TRUE(state.wanted());
    // Restoring leaves the state as windowed while the wish stays, and that difference is what
    // makes the next pass give Enter again. Were it still active here, the pass would give None
    // and the window would stay a window.
    EXPECT_FALSE(state.active());
    EXPECT_EQ(state.nextChange(), Change::Enter);
}

TEST(FullScreenState, MinimisedFromAWindowComesBackAsAWindow)
{
    FullScreenState state;
    state.minimized();
    state.toggleWish(); // the wish may change meanwhile; restoring resets it
    state.restored();
    EXPECT_FALSE(state.wanted());
    EXPECT_EQ(state.nextChange(), Change::None);
}

TEST(FullScreenState, ARestoreWithoutAMinimiseIsIgnored)
{
    FullScreenState state;
    state.setWanted(true);
    ASSERT_EQ(state.nextChange(), Change::Enter);
    // With no minimise before it, this must not clear the active state, or the next pass would
    // enter full screen a second time.
    state.restored();
    EXPECT_TRUE(state.active());
    EXPECT_EQ(state.nextChange(), Change::None);
}

} // namespace
} // namespace vk
