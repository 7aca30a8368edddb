// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The signals that ask a run to end early (SIGTERM, SIGINT, SIGHUP), caught
// while one of these lives so that the run can stop between two ticks and
// leave no half-written output behind. A signal the process was started
// with ignored (nohup, a background job) stays ignored.

#include <csignal>

namespace vk::sim {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked to stop, or 0.
    static int received();
};

// Ends the process as the signal would have, had it not been caught, so
// that whoever sent it sees the run killed by it; returns when `signal` is
// 0.
void endBySignal(int signal);

} // namespace vk::sim
