// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/runs/RunJudge.h"

#include "core/demo/InputScript.h"

#include "resources/EmbeddedResources.h"

#include <QMetaObject>
#include <QPointer>

#include <chrono>
#include <sstream>
#include <utility>

namespace vk::portal {

// A recording that cannot be parsed fails before anything is replayed, with the parser's message
// in the reason. The run id stays 0 and the seconds stay at their default; judge() fills in both.
RunVerdict judgeRecording(const std::string& recording, const demo::ClaimedRun& claim, std::uint64_t tickBudget)
{
    std::istringstream in(recording);
    std::string error;
    auto script = demo::InputScript::parse(in, error);
    if (!script)
        return {0, false, "the recording cannot be read: " + error, VerdictKind::failed};
    const demo::ReplayOutcome outcome = demo::replayRun(*script, embeddedResourceSource(), tickBudget);
    const demo::RunJudgement judgement = demo::judgeRun(outcome, claim);
    // A game that reached its end without bearing out the claim contradicts it. Any other unproven
    // ending says nothing about the claim and counts as failed.
    const VerdictKind kind = judgement.verified    ? VerdictKind::verified
        : outcome.end == demo::ReplayEnd::gameOver ? VerdictKind::mismatched
                                                   : VerdictKind::failed;
    return {0, judgement.verified, judgement.reason, kind};
}

RunJudge::RunJudge(int threads, int maximumQueued_, std::uint64_t tickBudget, Done done_, QObject* parent)
    : QObject(parent), maximumQueued(maximumQueued_), budget(tickBudget), done(std::move(done_))
{
    pool.setMaxThreadCount(threads > 0 ? threads : 1);
}

RunJudge::~RunJudge()
{
    // Replays not yet started are dropped and running ones are waited for. Verdicts still in the
    // event queue go with the object, so `done` is not called for them.
    pool.clear();
    pool.waitForDone();
}

bool RunJudge::judge(std::int64_t runId, std::string recording, demo::ClaimedRun claim)
{
    // `waiting` counts a run from here until its verdict is delivered, so running replays take up
    // places too. It is a plain int, also changed in the delivered call below, so judge() must be
    // called on the thread that owns the judge.
    if (waiting >= maximumQueued)
        return false;
    ++waiting;
    QPointer<RunJudge> self(this);
    pool.start([self, runId, recording = std::move(recording), claim, tickBudget = budget] {
        const auto started = std::chrono::steady_clock::now();
        RunVerdict verdict = judgeRecording(recording, claim, tickBudget);
        verdict.runId = runId;
        verdict.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, verdict] {
                if (!self)
                    return;
                --self->waiting;
                self->done(verdict);
            },
            Qt::QueuedConnection);
    });
    return true;
}

// Waits for the threads only. Verdicts are delivered afterwards by the event loop, so queued() can
// still be above zero on return.
void RunJudge::finish() { pool.waitForDone(); }

} // namespace vk::portal
