// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/PictureFill.h"

#include "platform/qt/MainWindow.h"

#include "app/shell/SettingsStore.h"
#include "app/shell/StoredValues.h"

namespace vk {

// Translates between the stored number and the view's fill; toggling starts from what the view
// shows now, not from the stored value.
PictureView::Fill storedFill(const SettingsStore& settings)
{
    // Anything but 1, a missing value included, keeps the whole factors.
    return settings.readInt(setting::windowSharpFill) == 1 ? PictureView::Fill::Sharp : PictureView::Fill::WholeFactor;
}

void toggleFill(MainWindow& window, SettingsStore& settings)
{
    PictureView& view = window.view();
    // The fill to switch to: true when the view is at whole factors now.
    const bool sharp = view.fill() != PictureView::Fill::Sharp;
    view.setFill(sharp ? PictureView::Fill::Sharp : PictureView::Fill::WholeFactor);
    settings.writeInt(setting::windowSharpFill, sharp ? 1 : 0);
}

} // namespace vk
