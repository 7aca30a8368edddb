// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's scale, full screen and place, kept from one run to the next.

namespace vk {

class MainWindow;
class SettingsStore;

// Before the window is shown: the stored scale (unless the command line
// chose one: `commandLineScale` above 0), full screen (the command line can
// only ask for it), and the stored place.
void restoreWindow(MainWindow& window, const SettingsStore& settings, int commandLineScale, bool commandLineFullScreen);

// The scale, full screen and place for the next start.
void saveWindow(const MainWindow& window, SettingsStore& settings);

} // namespace vk
