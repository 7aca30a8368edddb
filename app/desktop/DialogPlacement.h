// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a dialog opens over the main window: beside it when the screen has
// room, so that the game picture stays in view, else centred over it.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace vk {

// The top-left corner of a dialog of outer size `dialog`, next to the
// owner's outer rectangle on the right (or else the left) within the
// screen's free area, its top level with the owner's; without room on
// either side, centred over the owner. Always kept inside the free area
// where it fits.
QPoint dialogPosition(const QRect& owner, const QSize& dialog, const QRect& available);

// Moves the dialog there; call before it is shown. While the dialog lives
// it stays beside the owner when the owner is moved or resized (also when
// the window manager places the owner only after the dialog opened).
void placeBeside(QWidget& dialog, QWidget& owner);

} // namespace vk
