// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/RunUpload.h"

#include "platform/qt/PortalPost.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>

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

UploadOutcome outcomeOf(const BoundedPost::Ended& ended)
{
    if (ended.timedOut)
        return {0, {}, "the portal did not answer in time"};
    if (ended.status.isValid())
        return answered(ended.status.toInt(), ended.body);
    return {0, {}, ended.errorText.toStdString()};
}

} // namespace

RunUpload::RunUpload(QObject* parent) : QObject(parent), exchange(maxAnswerBytes, BoundedPost::AtTheBound::drain) {}

RunUpload::~RunUpload() = default;

bool RunUpload::send(const QUrl& address, const QByteArray& gzipBody, const std::string& user,
                     const std::string& password, Done done, FormExchange::Options options)
{
    QNetworkRequest request = portalPostRequest(address, QByteArray(gzipContentType), gzipBody.size());
    request.setRawHeader("Authorization", basicLogin(user, password));
    return exchange.start(request, gzipBody, options.useSystemProxy, options.timeout,
                          [done = std::move(done)](const BoundedPost::Ended& ended) {
                              if (done)
                                  done(outcomeOf(ended));
                          });
}

} // namespace vk
