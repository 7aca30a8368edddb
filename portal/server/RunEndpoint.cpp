// SPDX-License-Identifier: GPL-3.0-or-later
// Uploads of a registered game's recording, and their judgement: the
// upload is answered once the recording is stored, and replayed later on
// the judge's threads.

#include "core/demo/InputScript.h"
#include "core/demo/RunReplay.h"

#include "platform/gzip/GzipStream.h"

#include "portal/runs/RunJudge.h"
#include "portal/server/PortalRequest.h"
#include "portal/store/Store.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <cstdio>
#include <sstream>

namespace vk::portal {

namespace {

// Takes uploaded recordings from the HTTP request to a stored verdict. An upload passes the checks
// that need no member first (rate, size, login header, query, inflating, parsing), then the member
// lookup and the password check, whose callback stores the run, answers and hands it to the judge.
// Later steps run from a timer or that callback, so they own copies of what they need and look
// again whether the client is still there. A run the judge has no room for stays in the store,
// where the sweep picks it up, and verdicts are written back by run id.
Reply jsonReply(const QJsonObject& object, int status)
{
    Reply reply;
    reply.status = status;
    reply.contentType = "application/json";
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    return reply;
}

// An upload's answer, and the code it is counted under.
struct UploadAnswer {
    Reply reply;
    const char* code;
};

// An upload refused: a status for HTTP clients and a stable code for ours.
UploadAnswer refusal(int status, const char* code, const QString& message)
{
    return {jsonReply({{QStringLiteral("error"), QLatin1String(code)}, {QStringLiteral("message"), message}}, status),
            code};
}

// A 401 has to name the login scheme in WWW-Authenticate. The charset asks clients to encode the
// pair as UTF-8, which is how basicLogin reads the address.
UploadAnswer loginRefused(const char* code, const QString& message)
{
    UploadAnswer answer = refusal(401, code, message);
    answer.reply.headers.append(
        qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"vindelkast\", charset=\"UTF-8\"")));
    return answer;
}

// Retry-After counts whole seconds, so the wait is rounded up: 1 ms gives 1, 1000 ms gives 1 and
// 1001 ms gives 2. Rounding down would call the client back while it is still refused.
UploadAnswer waitRefusal(qint64 milliseconds, const char* code)
{
    UploadAnswer answer = refusal(429, code, QStringLiteral("too many attempts: try again later"));
    answer.reply.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray::number((milliseconds + 999) / 1000)));
    return answer;
}

// 202 rather than 200, because the run is stored but not yet judged; the id lets the client ask
// about it later.
UploadAnswer accepted(std::int64_t runId)
{
    return {jsonReply({{QStringLiteral("run"), static_cast<qint64>(runId)},
                       {QStringLiteral("state"), runStateName(RunState::pending)}},
                      202),
            "accepted"};
}

// Each answer of uploadRun goes out through here, so the count by code matches what clients were
// told. An upload whose client has gone is dropped without a code.
void answer(PortalMetrics& metrics, PendingReply& reply, const UploadAnswer& given)
{
    metrics.countUpload(given.code);
    reply.send(given.reply);
}

struct Login {
    QString email;
    std::string password;
};

// "Basic base64(email:password)", the password after the first colon.
std::optional<Login> basicLogin(const QByteArray& header)
{
    if (!header.startsWith("Basic "))
        return std::nullopt;
    // Without the abort option Qt skips illegal characters and decodes the rest, which would turn
    // a damaged header into some other login.
    const auto decoded =
        QByteArray::fromBase64Encoding(header.mid(6).trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QByteArray& pair = decoded.decoded;
    const qsizetype colon = pair.indexOf(':');
    // Refuses both a missing colon (-1) and an empty address (0). "a@b:c:d" gives the address
    // "a@b" and the password "c:d"; an empty password passes and is left to the password check.
    if (colon <= 0)
        return std::nullopt;
    return Login{QString::fromUtf8(pair.left(colon)), pair.mid(colon + 1).toStdString()};
}

// Reads 64 bits and then checks the range, so 2147483648 is refused instead of wrapping to a
// negative number. A parameter that is missing reads as empty text, which is no number either.
std::optional<std::int32_t> queryNumber(const QUrlQuery& query, const char* name)
{
    bool ok = false;
    const qlonglong value = query.queryItemValue(QLatin1String(name)).toLongLong(&ok);
    if (!ok || value < 0 || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

void PortalServer::uploadRun(const Request& request, PendingReply reply)
{
    metrics.countUploadReceived();
    const QString address = request.clientAddress;
    const qint64 time = now();
    if (const qint64 wait = addressUploads.waitFor(address.toStdString(), time)) {
        answer(metrics, reply, waitRefusal(wait, "too_many_uploads"));
        return;
    }
    // Recorded before the body is looked at, so malformed uploads use up the address's allowance
    // too. An upload refused just above is not recorded.
    addressUploads.record(address.toStdString(), time);
    if (request.body.size() > config.maximumUploadBytes) {
        answer(
            metrics, reply,
            refusal(413, "too_large",
                    QStringLiteral("the compressed recording is larger than %1 bytes").arg(config.maximumUploadBytes)));
        return;
    }
    const auto login = basicLogin(request.authorization);
    if (!login) {
        answer(metrics, reply,
               loginRefused("login_required", QStringLiteral("log in with the member's address and password")));
        return;
    }
    const auto score = queryNumber(request.query, "score");
    const auto gameTime = queryNumber(request.query, "gametime");
    if (!score || !gameTime) {
        answer(metrics, reply,
               refusal(400, "registration_not_named",
                       QStringLiteral("name the registration: ?score=N&gametime=MS as in the form")));
        return;
    }
    QByteArray text;
    // The size check above saw only the compressed bytes, and a small gzip stream can inflate to a
    // huge text; this second limit bounds the result.
    switch (inflateGzip(request.body, config.maximumRecordingBytes, text)) {
    case InflateResult::ok: break;
    case InflateResult::notGzip:
        answer(metrics, reply, refusal(400, "not_gzip", QStringLiteral("the body must be a gzip stream")));
        return;
    case InflateResult::corrupt:
        answer(metrics, reply, refusal(400, "corrupt_gzip", QStringLiteral("the gzip stream is damaged or cut short")));
        return;
    case InflateResult::tooLarge:
        answer(
            metrics, reply,
            refusal(413, "recording_too_large",
                    QStringLiteral("the recording inflates to more than %1 bytes").arg(config.maximumRecordingBytes)));
        return;
    }
    std::string recording = text.toStdString();
    // Only the seed outlives the block below: the stream's own copy of the recording and the
    // parsed script are released before the wait for the password check.
    std::uint32_t seed = 0;
    {
        std::istringstream in(recording);
        std::string error;
        const auto script = demo::InputScript::parse(in, error);
        if (!script) {
            answer(metrics, reply,
                   refusal(400, "unreadable_recording",
                           QStringLiteral("the recording cannot be read: %1").arg(QString::fromStdString(error))));
            return;
        }
        if (!script->seed()) {
            answer(metrics, reply,
                   refusal(400, "recording_without_seed", QStringLiteral("the recording names no seed")));
            return;
        }
        seed = *script->seed();
    }
    const auto member = store.memberByEmail(login->email);
    if (!member) {
        if (const qint64 wait = addressFailures.waitFor(address.toStdString(), time)) {
            answer(metrics, reply, waitRefusal(wait, "too_many_failed_logins"));
            return;
        }
        addressFailures.record(address.toStdString(), time);
        // The same answer as a wrong password: an upload tells nobody who
        // is a member.
        answer(metrics, reply, loginRefused("login_failed", QStringLiteral("wrong address or password")));
        return;
    }
    const std::int64_t memberId = member->id;
    // The check either refuses with a wait or lets the attempt go on after a delay, which is
    // applied at the end of this method.
    const LoginCheck check = loginCheck(memberId, address, time);
    if (check.waitMilliseconds) {
        answer(metrics, reply, waitRefusal(check.waitMilliseconds, "too_many_failed_logins"));
        return;
    }
    // Shared, because both the delayed check and the checker's callback may have to answer. The
    // parameter is moved from here on and must not be used again.
    auto pending = std::make_shared<PendingReply>(std::move(reply));
    // Hashes the inflated text, not the upload, so the same recording compressed in another way
    // still gets the same hash.
    const QByteArray hash = QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
    // Everything is captured by value, since this may run from the timer after uploadRun has
    // returned. It can run only once: the recording is moved on into the callback.
    auto checkNow = [this, pending, memberId, record = member->passwordHash, password = login->password, address,
                     score = *score, gameTime = *gameTime, seed, hash, body = request.body,
                     recording = std::move(recording)]() mutable {
        if (pending->connectionGone())
            return;
        const bool started = checker.check(
            memberId, record, password,
            [this, pending, memberId, address, score, gameTime, seed, hash, body,
             recording = std::move(recording)](bool match) mutable {
                // The client may have left during the check. Nothing is stored then, so that a
                // second try is not refused as already uploaded.
                if (pending->connectionGone())
                    return;
                // Read anew, as the delay and the password check have taken time since the request
                // came in.
                const qint64 at = now();
                if (!match) {
                    recordFailedLogin(memberId, address, at);
                    answer(metrics, *pending,
                           loginRefused("login_failed", QStringLiteral("wrong address or password")));
                    return;
                }
                forgetFailedLogins(memberId, address);
                const std::string memberKey = std::to_string(memberId);
                // The member's own limit is counted only after the password matched; otherwise
                // anyone who knows the address could use up the member's uploads.
                if (const qint64 wait = memberUploads.waitFor(memberKey, at)) {
                    answer(metrics, *pending, waitRefusal(wait, "too_many_uploads"));
                    return;
                }
                memberUploads.record(memberKey, at);
                const auto registration = store.registrationOf(memberId, score, gameTime);
                if (!registration) {
                    answer(metrics, *pending,
                           refusal(404, "no_such_registration",
                                   QStringLiteral("the member has registered no game with that score and time")));
                    return;
                }
                RunRecord run;
                run.scoreId = *registration;
                run.memberId = memberId;
                run.demoGzip = body;
                run.demoHash = QString::fromLatin1(hash);
                run.seed = seed;
                run.uploadedAt = at;
                std::int64_t id = 0;
                switch (store.addRun(run, &id)) {
                case Store::RunAdded::added: break;
                case Store::RunAdded::alreadyUploaded:
                    answer(
                        metrics, *pending,
                        refusal(409, "already_uploaded", QStringLiteral("that registration has a recording already")));
                    return;
                case Store::RunAdded::failed:
                    std::fprintf(stderr, "vindelkast-portal: storing a recording failed: %s\n",
                                 qPrintable(store.lastError()));
                    answer(metrics, *pending,
                           refusal(503, "not_stored", QStringLiteral("the recording could not be stored")));
                    return;
                }
                // Answered before the judging starts, so the client never waits for the replay.
                // The judge gets the text already inflated above.
                answer(metrics, *pending, accepted(id));
                startJudging(id, std::move(recording), {score, static_cast<std::uint32_t>(gameTime)});
            });
        if (!started)
            answer(metrics, *pending, refusal(503, "busy", QStringLiteral("the portal is busy, try again in a while")));
    };
    // With the server as the timer's context, the check is dropped if the server is destroyed
    // during the delay.
    if (check.delayMilliseconds > 0)
        QTimer::singleShot(check.delayMilliseconds, this, std::move(checkNow));
    else
        checkNow();
}

// The queue is looked at before the claim, so a run there is no room for is left unclaimed. The
// claim comes before the judge is given the run, and a run that could not be claimed is not
// judged.
void PortalServer::startJudging(std::int64_t runId, std::string recording, demo::ClaimedRun claim)
{
    // A full queue leaves the run pending in the store for a later sweep.
    if (judge->queued() >= config.maximumQueuedRuns || !store.claimRun(runId, now()))
        return;
    if (!judge->judge(runId, std::move(recording), claim))
        std::fprintf(stderr, "vindelkast-portal: run %lld waits for a free judge\n", static_cast<long long>(runId));
}

// The verdict is counted only once the store has taken it, so the metrics hold no verdict that was
// lost. The rules version is stored with it, to tell which rules the run was judged by.
void PortalServer::recordVerdict(const RunVerdict& verdict)
{
    const QString reason = QString::fromStdString(verdict.reason);
    if (!store.finishRun(verdict.runId, verdict.verified, reason, demo::rulesVersion, now())) {
        std::fprintf(stderr, "vindelkast-portal: the verdict of run %lld was not stored: %s\n",
                     static_cast<long long>(verdict.runId), qPrintable(store.lastError()));
        return;
    }
    ++runsJudged;
    metrics.countVerdict(verdict.kind, verdict.seconds);
    std::fprintf(stderr, "vindelkast-portal: run=%lld verdict=%s reason=\"%s\"\n",
                 static_cast<long long>(verdict.runId), verdict.verified ? "verified" : "unverified",
                 qPrintable(reason));
}

// Asks the store for no more runs than the queue has room for: with a maximum of 8 and 6 queued, 2
// are requested.
void PortalServer::sweepRuns()
{
    const int room = config.maximumQueuedRuns - judge->queued();
    if (room <= 0)
        return;
    const qint64 at = now();
    for (const std::int64_t id : store.runsToJudge(at - config.staleJudgingMilliseconds, room)) {
        const auto run = store.runById(id);
        if (!run)
            continue;
        QByteArray text;
        // A recording that does not inflate can never be replayed. It gets a failed verdict, after
        // a claim like any other run, instead of being left without one.
        if (inflateGzip(run->demoGzip, config.maximumRecordingBytes, text) != InflateResult::ok) {
            if (store.claimRun(id, at))
                recordVerdict({id, false, "the stored recording does not inflate", VerdictKind::failed});
            continue;
        }
        // The claimed score and time come from the stored run, as the upload's query is long gone.
        startJudging(id, text.toStdString(), {run->claimedScore, static_cast<std::uint32_t>(run->claimedGameTime)});
    }
}

} // namespace vk::portal
