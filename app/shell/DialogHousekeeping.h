// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work the main loop does every so often (letting a silent sound device
// rest) must go on while a modal dialog holds the loop up: the dialog runs
// an event loop of its own, and the main loop's passes stop until it
// closes. This runs the work on a timer for just as long as a modal dialog
// is shown, so that outside dialogs nothing but the tick wakes the program.

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace vk {

class DialogHousekeeping final : public QObject {
public:
    // Watches the application's widgets from now on; `work` runs every
    // `period` while any modal dialog is shown.
    DialogHousekeeping(std::function<void()> work, std::chrono::milliseconds period);
    ~DialogHousekeeping() override;

    bool isRunning() const { return timer.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> work;
    QTimer timer;
};

} // namespace vk
