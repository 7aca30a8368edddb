#include "app/DialogPlacement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vk {

namespace {

// A little space between the two frames, so that they read as two windows.
constexpr int gap = 8;

int clampInto(int start, int length, int areaStart, int areaLength)
{
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

QPoint dialogPosition(const QRect& owner, const QSize& dialog, const QRect& available)
{
    const int top = clampInto(owner.top(), dialog.height(), available.top(), available.height());
    const int right = owner.right() + 1 + gap;
    if (right + dialog.width() <= available.right() + 1)
        return {right, top};
    const int left = owner.left() - gap - dialog.width();
    if (left >= available.left())
        return {left, top};
    const int x = owner.left() + (owner.width() - dialog.width()) / 2;
    const int y = owner.top() + (owner.height() - dialog.height()) / 2;
    return {clampInto(x, dialog.width(), available.left(), available.width()),
            clampInto(y, dialog.height(), available.top(), available.height())};
}

void placeBeside(QWidget& dialog, const QWidget& owner)
{
    const QScreen* screen = owner.screen();
    if (screen == nullptr)
        return;
    dialog.adjustSize();
    // The dialog's frame is not known before it is shown; the owner's
    // frame is the best guess for it.
    const QRect ownerFrame = owner.frameGeometry();
    const QSize margins = ownerFrame.size() - owner.geometry().size();
    const QSize outer = dialog.size() + margins;
    const QPoint corner = dialogPosition(ownerFrame, outer, screen->availableGeometry());
    dialog.move(corner);
}

} // namespace vk
