// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/runs/RunJudge.h"

#include "core/demo/InputScript.h"

#include "resources/EmbeddedResources.h"

#include <QMetaObject>
#include <QPointer>

#include <sstream>
#include <utility>

namespace vk::portal {

demo::RunJudgement judgeRecording(const std::string& recording, const demo::ClaimedRun& claim, std::uint64_t tickBudget)
{
    std::istringstream in(recording);
    std::string error;
    auto script = demo::InputScript::parse(in, error);
    if (!script)
        return {false, "the recording cannot be read: " + error};
    const demo::ReplayOutcome outcome = demo::replayRun(*script, embeddedResourceSource(), tickBudget);
    return demo::judgeRun(outcome, claim);
}

RunJudge::RunJudge(int threads, int maximumQueued_, std::uint64_t tickBudget, Done done_, QObject* parent)
    : QObject(parent), maximumQueued(maximumQueued_), budget(tickBudget), done(std::move(done_))
{
    pool.setMaxThreadCount(threads > 0 ? threads : 1);
}

RunJudge::~RunJudge()
{
    pool.clear();
    pool.waitForDone();
}

bool RunJudge::judge(std::int64_t runId, std::string recording, demo::ClaimedRun claim)
{
    if (waiting >= maximumQueued)
        return false;
    ++waiting;
    QPointer<RunJudge> self(this);
    pool.start([self, runId, recording = std::move(recording), claim, tickBudget = budget] {
        const demo::RunJudgement judgement = judgeRecording(recording, claim, tickBudget);
        RunVerdict verdict{runId, judgement.verified, judgement.reason};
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

void RunJudge::finish() { pool.waitForDone(); }

} // namespace vk::portal
