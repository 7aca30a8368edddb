// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/BoundedPost.h"

#include "platform/qt/PortalPost.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>

#include <utility>

namespace vk {

// Runs one network post at a time and hands the result to a callback. start() wires up the reply's
// signals and starts the timer; a full body, the reply's end or the time-out then leads to
// complete(), which reports it. A non-null reply marks a post under way, and the handlers check it
// first.
BoundedPost::BoundedPost(qsizetype maxAnswerBytes, AtTheBound atTheBound)
    : bound(maxAnswerBytes), whenFull(atTheBound), timer(new QTimer(this))
{
    timer->setSingleShot(true);
    // A coarse timer may fire a little early; the time-out is a promise.
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this] {
        if (reply) {
            Ended ended;
            ended.timedOut = true;
            complete(std::move(ended));
        }
    });
}

BoundedPost::~BoundedPost()
{
    if (reply) {
        // Disconnected before abort(), which emits finished and would otherwise run finish() and
        // the callback during destruction.
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        delete reply;
    }
}

bool BoundedPost::start(const QNetworkRequest& request, const QByteArray& body, bool useSystemProxy,
                        std::chrono::milliseconds timeout, Done done)
{
    if (isBusy())
        return false;
    received.clear();
    whenDone = std::move(done);
    reply = postOnce(manager, useSystemProxy, request, body);
    connect(reply, &QNetworkReply::readyRead, this, &BoundedPost::readAvailable);
    connect(reply, &QNetworkReply::finished, this, &BoundedPost::finish);
    timer->start(timeout);
    return true;
}

void BoundedPost::readAvailable()
{
    if (!reply)
        return;
    // With a bound of 100 and 90 bytes received, at most 10 more are read.
    const qsizetype room = bound - received.size();
    if (room > 0)
        received += reply->read(room);
    if (received.size() < bound)
        return;
    // Draining does not complete the post: finish() or the time-out does, and full stays false.
    if (whenFull == AtTheBound::drain) {
        reply->readAll();
        return;
    }
    // Only the first bytes count: the rest of a long answer is not waited for.
    Ended ended;
    ended.full = true;
    ended.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    ended.body = received;
    complete(std::move(ended));
}

void BoundedPost::finish()
{
    if (!reply)
        return;
    // Takes the last bytes first; reaching the bound here may complete the post, hence the second
    // check of reply.
    readAvailable();
    if (!reply)
        return;
    Ended ended;
    ended.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    ended.error = reply->error();
    ended.errorText = reply->errorString();
    ended.body = received;
    complete(std::move(ended));
}

void BoundedPost::complete(Ended ended)
{
    timer->stop();
    dropReply(reply, this);
    received.clear();
    // The caller may start another post from its reaction.
    const Done done = std::move(whenDone);
    // Cleared before the call, since clearing afterwards would wipe the callback of a post started
    // from within it.
    whenDone = nullptr;
    if (done)
        done(ended);
}

} // namespace vk
