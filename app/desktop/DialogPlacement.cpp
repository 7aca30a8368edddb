// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/DialogPlacement.h"

#include <QEvent>
#include <QPointer>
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

void place(QWidget& dialog, const QWidget& owner)
{
    const QScreen* screen = owner.screen();
    if (screen == nullptr)
        return;
    const QRect ownerFrame = owner.frameGeometry();
    const QSize margins = ownerFrame.size() - owner.geometry().size();
    // Before the dialog is framed its frame is not known; the owner's frame
    // is the best guess for it.
    const QSize framed = dialog.frameGeometry().size();
    const QSize outer = framed != dialog.size() ? framed : dialog.size() + margins;
    dialog.move(dialogPosition(ownerFrame, outer, screen->availableGeometry()));
}

// Keeps an open dialog beside its owner. A window manager places and frames
// the owner when it maps it, which on a busy machine can come after the
// dialog was placed, and the player may move the owner while the dialog
// waits for an answer.
class BesideOwner final : public QObject {
public:
    BesideOwner(QWidget& shown, QWidget& beside) : QObject(&shown), dialog(shown), owner(&beside)
    {
        setObjectName(QStringLiteral("vk-beside-owner"));
        beside.installEventFilter(this);
    }
    ~BesideOwner() override
    {
        if (owner)
            owner->removeEventFilter(this);
    }
    BesideOwner(const BesideOwner&) = delete;
    BesideOwner& operator=(const BesideOwner&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (watched == owner && (type == QEvent::Move || type == QEvent::Resize))
            place(dialog, *owner);
        return false;
    }

private:
    QWidget& dialog;
    QPointer<QWidget> owner;
};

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

void placeBeside(QWidget& dialog, QWidget& owner)
{
    dialog.adjustSize();
    place(dialog, owner);
    if (dialog.findChild<BesideOwner*>(QStringLiteral("vk-beside-owner"), Qt::FindDirectChildrenOnly) == nullptr)
        new BesideOwner(dialog, owner);
}

} // namespace vk
