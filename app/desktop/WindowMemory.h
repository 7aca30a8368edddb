// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's scale, full screen and place, kept from one run to the next.

#include "platform/qt/WindowScale.h"

namespace vk {

class MainWindow;
class SettingsStore;

// Before the window is shown: the stored scale, or the largest that fits
// when it no longer does (unless the command line chose one:
// `commandLineScale` above 0, used as asked), full screen (the command line
// can only ask for it), and the stored place. Says which scale the window
// starts at, and whether one asked for does not fit.
StartScale restoreWindow(MainWindow& window, const SettingsStore& settings, int commandLineScale,
                         bool commandLineFullScreen);

// Once the window is shown and its frame known: a remembered scale that
// does not fit after all becomes the largest that does.
void fitShownWindow(MainWindow& window);

// The scale, full screen and place for the next start.
void saveWindow(const MainWindow& window, SettingsStore& settings);

} // namespace vk
