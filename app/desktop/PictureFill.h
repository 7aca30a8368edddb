// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the picture fills a window larger than it: at whole factors (the
// default) or with the sharp fill. The choice is kept in the settings and
// switched from the menu.

#include "platform/qt/PictureView.h"

namespace vk {

class MainWindow;
class SettingsStore;

PictureView::Fill storedFill(const SettingsStore& settings);
// Shows the picture the other way and keeps the choice.
void toggleFill(MainWindow& window, SettingsStore& settings);

} // namespace vk
