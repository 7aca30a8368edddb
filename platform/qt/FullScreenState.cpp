// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/FullScreenState.h"

namespace vk {

// Keeps the wished and the actual full-screen state apart, and nextChange() closes the gap, except
// while minimised. minimized() saves the actual state, which restored() makes the new wish.
void FullScreenState::minimized()
{
    if (isMinimized)
        return;
    isMinimized = true;
    fullScreenBeforeMinimize = fullScreenActive;
}

void FullScreenState::restored()
{
    if (!isMinimized)
        return;
    isMinimized = false;
    // Cleared so that a saved true differs from it and yields Enter again.
    fullScreenActive = false;
    fullScreenWanted = fullScreenBeforeMinimize;
}

FullScreenState::Change FullScreenState::nextChange()
{
    if (isMinimized)
        return Change::None;
    if (fullScreenWanted && !fullScreenActive) {
        fullScreenActive = true;
        return Change::Enter;
    }
    if (fullScreenActive && !fullScreenWanted) {
        fullScreenActive = false;
        return Change::Leave;
    }
    return Change::None;
}

} // namespace vk
