// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/PortalFetch.h"

#include "platform/qt/PortalPost.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <utility>

namespace vk {

namespace {

std::string withDetail(const char* what, const QString& detail)
{
    return std::string(what) + " (" + detail.toStdString() + ")";
}

} // namespace

PortalFetch::PortalFetch(Options fetchOptions, QObject* parent)
    : QObject(parent), options(fetchOptions), timer(new QTimer(this))
{
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this] { complete(std::nullopt, fetchMessage::timedOut); });
}

PortalFetch::~PortalFetch() { drop(); }

void PortalFetch::drop()
{
    timer->stop();
    dropReply(reply, this);
    received.clear();
}

void PortalFetch::get(const QUrl& address, std::size_t maximumBytes, Done done)
{
    drop();
    if (!manager)
        manager = portalManager(options.useSystemProxy);
    QNetworkRequest request = portalRequest(address);
    // The recording is stored gzipped and is inflated here, under a bound;
    // the stack's own inflating would have none.
    request.setRawHeader("Accept-Encoding", "identity");
    limit = maximumBytes;
    whenDone = std::move(done);
    reply = manager->get(request);
    connect(reply, &QNetworkReply::readyRead, this, &PortalFetch::readAvailable);
    connect(reply, &QNetworkReply::finished, this, &PortalFetch::finish);
    timer->start(options.timeout);
}

void PortalFetch::readAvailable()
{
    if (!reply)
        return;
    // One byte past the bound tells an answer that is too long from one
    // that fills it exactly.
    received += reply->read(static_cast<qint64>(limit) + 1 - received.size());
    if (static_cast<std::size_t>(received.size()) > limit)
        complete(std::nullopt, fetchMessage::tooLarge);
}

void PortalFetch::finish()
{
    if (!reply)
        return;
    readAvailable();
    if (!reply)
        return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (!status.isValid()) {
        if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
            complete(std::nullopt, fetchMessage::timedOut);
        else
            complete(std::nullopt, withDetail(fetchMessage::unreachable, reply->errorString()));
        return;
    }
    if (status.toInt() == 404) {
        complete(std::nullopt, fetchMessage::notFound);
        return;
    }
    if (status.toInt() != 200) {
        complete(std::nullopt, withDetail(fetchMessage::nonsense, QStringLiteral("HTTP %1").arg(status.toInt())));
        return;
    }
    // A 200 whose body broke off: a plain-text recording cut short would
    // still read as a shorter game.
    if (error != QNetworkReply::NoError) {
        complete(std::nullopt, withDetail(fetchMessage::brokenOff, reply->errorString()));
        return;
    }
    complete(std::move(received), std::string());
}

void PortalFetch::complete(std::optional<QByteArray> body, const std::string& error)
{
    drop();
    // The caller may start the next fetch from its reaction.
    const Done done = std::move(whenDone);
    whenDone = nullptr;
    if (done)
        done(std::move(body), error);
}

} // namespace vk
