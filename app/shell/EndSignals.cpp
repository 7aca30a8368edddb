// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/EndSignals.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QWidget>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vk {

namespace {

constexpr std::array endSignals{SIGTERM, SIGHUP, SIGINT};

// The pair's write end is all the handler touches.
int wakeFds[2] = {-1, -1};

extern "C" void onEndSignal(int)
{
    const char byte = 1;
    // Nothing can be done about a full pipe: one byte already waits.
    [[maybe_unused]] const auto written = ::write(wakeFds[1], &byte, 1);
}

} // namespace

EndSignals::EndSignals(std::function<void()> onEnd) : whenEnding(std::move(onEnd))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeFds) != 0)
        return;
    notifier = new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &EndSignals::received);
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : endSignals)
        sigaction(number, &action, nullptr);
}

EndSignals::~EndSignals()
{
    if (notifier == nullptr)
        return;
    for (const int number : endSignals)
        std::signal(number, SIG_DFL);
    delete notifier;
    ::close(wakeFds[0]);
    ::close(wakeFds[1]);
    wakeFds[0] = wakeFds[1] = -1;
}

void EndSignals::received()
{
    char bytes[16];
    while (::read(wakeFds[0], bytes, sizeof bytes) > 0) {}
    if (whenEnding)
        whenEnding();
}

void closeModalDialogs()
{
    // done() ends a dialog even where its reject() refuses (the rules text,
    // the login dialog while it sends).
    for (int guard = 0; guard < 16; ++guard) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    }
}

} // namespace vk
