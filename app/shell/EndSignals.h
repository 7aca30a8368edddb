// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A signal to end (SIGTERM from a session's end or a service manager, SIGHUP
// from a closed terminal, SIGINT from Ctrl-C) becomes an orderly quit: the
// handler only wakes the event loop, which closes any open dialog and asks
// the window to quit, so the main loop ends and stores what it must.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace vk {

class EndSignals final : public QObject {
public:
    // One at a time: the handlers are the process's.
    explicit EndSignals(std::function<void()> onEnd);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    bool isInstalled() const { return notifier != nullptr; }

private:
    void received();

    std::function<void()> whenEnding;
    QSocketNotifier* notifier = nullptr;
};

// Ends every modal dialog that is open, innermost first.
void closeModalDialogs();

} // namespace vk
