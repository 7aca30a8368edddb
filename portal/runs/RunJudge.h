// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replays uploaded recordings on threads of their own, so that the HTTP
// thread never waits for a replay: each verdict comes back on the thread
// that owns the judge, through its event loop.

#include "core/demo/RunReplay.h"

#include <QObject>
#include <QThreadPool>

#include <cstdint>
#include <functional>
#include <string>

namespace vk::portal {

// What a replay made of its claim: proven; contradicted (the game ended,
// with another score or time); or no verdict on the claim at all (the
// recording could not be read, never ended, or ran past the budget).
enum class VerdictKind { verified, mismatched, failed };

struct RunVerdict {
    std::int64_t runId = 0;
    bool verified = false;
    std::string reason;
    VerdictKind kind = VerdictKind::failed;
    double seconds = 0; // of the replay, on its thread
};

class RunJudge final : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const RunVerdict&)>;

    RunJudge(int threads, int maximumQueued, std::uint64_t tickBudget, Done done, QObject* parent = nullptr);
    ~RunJudge() override;

    // Queues the recording's replay; false when the queue is full (the run
    // then waits in the store for a later sweep).
    bool judge(std::int64_t runId, std::string recording, demo::ClaimedRun claim);
    int queued() const { return waiting; }
    // Blocks until every queued replay is done (at shutdown, in tests).
    void finish();

private:
    QThreadPool pool;
    int maximumQueued;
    std::uint64_t budget;
    Done done;
    int waiting = 0;
};

// The whole judgement of one recording, as a worker gives it (without its
// run's id or its time).
RunVerdict judgeRecording(const std::string& recording, const demo::ClaimedRun& claim, std::uint64_t tickBudget);

} // namespace vk::portal
