// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/RunUpload.h"

#include "platform/qt/PortalPost.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <utility>

namespace vk {

namespace {

constexpr const char* gzipContentType = "application/gzip";

// "Basic " and base64 of "user:password", as the portal reads it: the
// password is what follows the first colon.
QByteArray basicLogin(const std::string& user, const std::string& password)
{
    return "Basic " + QByteArray::fromStdString(user + ':' + password).toBase64();
}

UploadOutcome answered(int status, const QByteArray& body)
{
    UploadOutcome outcome;
    outcome.status = status;
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    outcome.code = answer.value(QStringLiteral("error")).toString().toStdString();
    outcome.detail = answer.value(QStringLiteral("message")).toString().toStdString();
    // A server that does not speak the route's JSON (a portal without it
    // answers with a page): its first line says enough.
    if (outcome.code.empty() && outcome.detail.empty())
        outcome.detail = body.left(body.indexOf('\n')).trimmed().left(200).toStdString();
    return outcome;
}

} // namespace

RunUpload::RunUpload(QObject* parent) : QObject(parent), timer(new QTimer(this))
{
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this] {
        if (reply)
            complete({0, {}, "the portal did not answer in time"});
    });
}

RunUpload::~RunUpload()
{
    if (reply) {
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        delete reply;
    }
}

bool RunUpload::send(const QUrl& address, const QByteArray& gzipBody, const std::string& user,
                     const std::string& password, Done done, FormExchange::Options options)
{
    if (isBusy())
        return false;
    QNetworkRequest request = portalPostRequest(address, QByteArray(gzipContentType), gzipBody.size());
    request.setRawHeader("Authorization", basicLogin(user, password));

    received.clear();
    whenDone = std::move(done);
    reply = postOnce(manager, options.useSystemProxy, request, gzipBody);
    connect(reply, &QNetworkReply::readyRead, this, &RunUpload::readAvailable);
    connect(reply, &QNetworkReply::finished, this, &RunUpload::finish);
    timer->start(options.timeout);
    return true;
}

void RunUpload::readAvailable()
{
    if (!reply)
        return;
    const qint64 room = maxAnswerBytes - received.size();
    if (room > 0)
        received += reply->read(room);
    // The rest of a long answer is not wanted: it is drained and dropped.
    reply->readAll();
}

void RunUpload::finish()
{
    if (!reply)
        return;
    readAvailable();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        complete(answered(status.toInt(), received));
    else
        complete({0, {}, reply->errorString().toStdString()});
}

void RunUpload::complete(const UploadOutcome& outcome)
{
    timer->stop();
    dropReply(reply, this);
    received.clear();
    const Done done = std::move(whenDone);
    whenDone = nullptr;
    if (done)
        done(outcome);
}

} // namespace vk
