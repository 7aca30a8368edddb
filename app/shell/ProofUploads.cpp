// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/ProofUploads.h"

#include "platform/gzip/GzipStream.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace vk {

namespace {

// Gzips the recording of a registered score and sends it to the portal without making the caller
// wait. A sent upload sits in uploads until its answer reaches done, which logs a failure, moves
// the object to retired and leaves its destruction to a later send or to finish. While finish
// waits in an event loop of its own, done ends that loop as soon as uploads is empty.
constexpr int httpNotFound = 404;

std::string scoreName(std::int32_t score) { return "the recording of score " + std::to_string(score); }

} // namespace

std::string runUploadAddress(const ServerAddress& server, const RegisteredRun& run)
{
    return portalAddress(server, runUploadPath,
                         {{"score", std::to_string(run.score)}, {"gametime", std::to_string(run.gameTime)}});
}

ProofUploads::ProofUploads(ServerAddress server, FormExchange::Options options, Log logLine)
    : portal(std::move(server)), exchange(options), log(std::move(logLine))
{}

ProofUploads::~ProofUploads() = default;

void ProofUploads::say(const std::string& line) const
{
    if (log)
        log(line);
    else
        std::fprintf(stderr, "vindelkast: %s\n", line.c_str());
}

void ProofUploads::noRecording(const RegisteredRun& run, const std::string& why)
{
    say(scoreName(run.score) + " was not sent to the portal: " + why);
}

void ProofUploads::send(const RegisteredRun& run, const std::string& recording)
{
    const QByteArray body = gzipDeflated(QByteArray::fromStdString(recording));
    if (body.isEmpty()) {
        noRecording(run, "it could not be compressed");
        return;
    }
    // The limit applies to the compressed size, and exactly 262144 bytes still pass. A body of
    // 307200 bytes is dropped and logged as 300 KiB.
    if (body.size() > largestUpload) {
        noRecording(run,
                    "it is " + std::to_string(body.size() / 1024) + " KiB compressed, more than the " +
                        std::to_string(largestUpload / 1024) + " KiB a portal takes");
        return;
    }
    retired.clear();
    auto upload = std::make_unique<RunUpload>();
    // The object keeps this address when its owning pointer moves into uploads and later into
    // retired, so done can find the entry by it. The score is copied because the callback may run
    // after the caller's run is gone.
    RunUpload* sending = upload.get();
    const std::int32_t score = run.score;
    sending->send(
        QUrl(QString::fromStdString(runUploadAddress(portal, run))), body, run.userName, run.password,
        [this, sending, score](const UploadOutcome& outcome) { done(sending, score, outcome); }, exchange);
    uploads.push_back({std::move(upload), score});
}

void ProofUploads::done(RunUpload* upload, std::int32_t score, const UploadOutcome& outcome)
{
    if (!outcome.accepted()) {
        std::string line = scoreName(score);
        if (outcome.status == 0) {
            line += " did not reach the portal: " + outcome.detail;
        } else if (outcome.status == httpNotFound && outcome.code.empty()) {
            // An older portal, or another server: no route, no words of ours.
            line += " was not taken: this portal takes no recordings (HTTP 404)";
        } else {
            // A 404 that carries a code lands here too. Status 413 with code "big" and detail
            // "limit" ends the line with "HTTP 413 big (limit)".
            line += " was refused by the portal: HTTP " + std::to_string(outcome.status);
            if (!outcome.code.empty())
                line += " " + outcome.code;
            if (!outcome.detail.empty())
                line += " (" + outcome.detail + ")";
        }
        say(line);
    }
    // The upload is inside its own call: it goes at the next send or at
    // the end, not now.
    const auto it =
        std::find_if(uploads.begin(), uploads.end(), [upload](const Sending& s) { return s.upload.get() == upload; });
    if (it != uploads.end()) {
        retired.push_back(std::move(it->upload));
        uploads.erase(it);
    }
    if (uploads.empty() && waiting != nullptr)
        waiting->quit();
}

int ProofUploads::underWay() const { return static_cast<int>(uploads.size()); }

void ProofUploads::finish(std::chrono::milliseconds most)
{
    if (!uploads.empty()) {
        QEventLoop loop;
        // The loop is the timer's context: if the last answer ends the wait early, the timer dies
        // with the loop.
        QTimer::singleShot(most, &loop, &QEventLoop::quit);
        waiting = &loop;
        loop.exec();
        waiting = nullptr;
    }
    // Whatever is still listed got no answer within the time given.
    for (const Sending& left : uploads)
        say(scoreName(left.score) + " was cut short by the program's end");
    uploads.clear();
    retired.clear();
}

} // namespace vk
