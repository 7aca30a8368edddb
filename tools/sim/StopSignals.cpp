// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/sim/StopSignals.h"

#include <array>

namespace vk::sim {

namespace {

// One handler is installed for three signals while a StopSignals lives, and the earlier actions
// are put back when it goes. The handler only stores the signal's number, which received() polls.
// That number outlives the object, so endBySignal() can still be given it.
constexpr std::array<int, 3> stopSignals{SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t stopRequest = 0;
std::array<struct sigaction, stopSignals.size()> previous{};
std::array<bool, stopSignals.size()> caught{};

extern "C" void noteStop(int signal) { stopRequest = signal; }

} // namespace

StopSignals::StopSignals()
{
    stopRequest = 0;
    for (std::size_t i = 0; i < stopSignals.size(); ++i) {
        caught[i] = false;
        // With a null new action the call only reads the present one.
        if (::sigaction(stopSignals[i], nullptr, &previous[i]) != 0 || previous[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = noteStop;
        sigemptyset(&action.sa_mask);
        caught[i] = ::sigaction(stopSignals[i], &action, nullptr) == 0;
    }
}

StopSignals::~StopSignals()
{
    for (std::size_t i = 0; i < stopSignals.size(); ++i) {
        if (caught[i])
            ::sigaction(stopSignals[i], &previous[i], nullptr);
    }
}

int StopSignals::received() { return stopRequest; }

void endBySignal(int signal)
{
    if (signal == 0)
        return;
    // Without the default action, raise() could merely run an installed handler.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace vk::sim
