// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When the window is to be in full screen. The window's events only change
// the wish; the next pump pass carries it out, so that an event handler never
// rearranges the window it is being called for.

namespace vk {

class FullScreenState {
public:
    enum class Change { None, Enter, Leave };

    bool wanted() const { return fullScreenWanted; }
    bool active() const { return fullScreenActive; }

    void setWanted(bool wish) { fullScreenWanted = wish; }
    // The maximise box, a double-click on the caption or on the picture.
    void toggleWish() { fullScreenWanted = !fullScreenWanted; }
    // Another application took the focus: back to a window, so that the
    // player is not left with a full screen that does not answer.
    void focusLostToOtherApplication() { fullScreenWanted = false; }
    void minimized();
    // Restored from minimised: a window that was full screen becomes full
    // screen again on the next pass.
    void restored();

    // What the pump is to do now; the state counts it as done.
    Change nextChange();

private:
    bool fullScreenWanted = false;
    bool fullScreenActive = false;
    bool fullScreenBeforeMinimize = false;
    // While minimised nothing is rearranged: showing a window normal or full
    // screen would un-minimise it.
    bool isMinimized = false;
};

} // namespace vk
