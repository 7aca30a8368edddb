// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/DialogHousekeeping.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

#include <utility>

namespace vk {

DialogHousekeeping::DialogHousekeeping(std::function<void()> housekeeping, std::chrono::milliseconds period)
    : work(std::move(housekeeping))
{
    timer.setInterval(period);
    connect(&timer, &QTimer::timeout, this, [this] {
        if (QApplication::activeModalWidget() == nullptr) {
            timer.stop();
            return;
        }
        work();
    });
    qApp->installEventFilter(this);
}

DialogHousekeeping::~DialogHousekeeping()
{
    if (qApp != nullptr)
        qApp->removeEventFilter(this);
}

bool DialogHousekeeping::eventFilter(QObject* watched, QEvent* event)
{
    // Only a dialog's own show counts; the timer stops itself once no modal
    // dialog is left, so a dialog that closes a second one keeps it going.
    if (event->type() == QEvent::Show && !timer.isActive()) {
        const auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog != nullptr && dialog->isModal())
            timer.start();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vk
