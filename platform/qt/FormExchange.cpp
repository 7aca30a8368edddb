// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/FormExchange.h"

#include "core/score/FormEncoding.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace vk {

namespace {

// The proxy the system's settings name for each request (none where they
// name none), asked afresh every time as the settings may change.
class SystemProxies final : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override { return systemProxyForQuery(query); }
};

// The body as a device that cannot be rewound. The HTTP stack sends a
// request again, unasked, when its connection closed before the first byte
// of an answer; a body it cannot rewind ends the exchange instead, and the
// form, which the server may already have stored, goes once per post.
class OneShotBody final : public QIODevice {
public:
    OneShotBody(QByteArray bytes, QObject* parent) : QIODevice(parent), data(std::move(bytes))
    {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return data.size(); }
    bool reset() override { return false; }
    bool seek(qint64 position) override { return position == pos() && QIODevice::seek(position); }

protected:
    qint64 readData(char* into, qint64 most) override
    {
        const qint64 count = std::min(most, static_cast<qint64>(data.size()) - sent);
        std::memcpy(into, data.constData() + sent, static_cast<std::size_t>(count));
        sent += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data;
    qint64 sent = 0;
};

std::string withDetail(const char* what, const QString& detail)
{
    return std::string(what) + " (" + detail.toStdString() + ")";
}

ReplyOutcome transportFailure(QNetworkReply::NetworkError error, const QString& detail)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return failedExchange(resultNoConnection,
                              withDetail("Kunde inte nå servern/Could not reach the server", detail));
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return failedExchange(resultTimedOut,
                              withDetail("Servern svarade inte i tid/The server did not answer in time", detail));
    // What is left of an unanswered post whose connection closed: the stack
    // wanted to send it again and could not rewind the body. Its own text
    // speaks of the resend, which the player never asked for.
    case QNetworkReply::ContentReSendError:
        return failedExchange(resultConnectionLost,
                              "Förbindelsen bröts/The connection was broken off (the server closed it unanswered)");
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError:
        return failedExchange(resultConnectionLost,
                              withDetail("Förbindelsen bröts/The connection was broken off", detail));
    case QNetworkReply::SslHandshakeFailedError:
        return failedExchange(resultNotSecure,
                              withDetail("Ingen säker förbindelse/The connection could not be secured", detail));
    default: return failedExchange(resultTransportFailed, withDetail("Sändningen misslyckades/Sending failed", detail));
    }
}

// Errors of this kind come with a whole HTTP response: its body is read
// like any other, since the portal's answer is in the text, not the status.
bool isHttpLevel(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ContentAccessDenied && error < QNetworkReply::ProtocolUnknownError) ||
        (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

} // namespace

FormExchange::FormExchange(QObject* parent)
    : QObject(parent), manager(std::make_unique<QNetworkAccessManager>()), timer(new QTimer(this))
{
    timer->setSingleShot(true);
    // A coarse timer may fire a little early; the time-out is a promise.
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, &FormExchange::timedOut);
}

FormExchange::~FormExchange()
{
    if (reply) {
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        delete reply;
    }
}

bool FormExchange::post(const QUrl& address, const QByteArray& body, Done done, Options options)
{
    if (isBusy())
        return false;
    // A fresh connection for each post: a kept one the server has closed
    // meanwhile would end the post without an answer.
    if (manager)
        manager.release()->deleteLater();
    manager = std::make_unique<QNetworkAccessManager>();
    if (options.useSystemProxy)
        manager->setProxyFactory(new SystemProxies);
    else
        manager->setProxy(QNetworkProxy::NoProxy);

    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArray(scoreContentType.data(), static_cast<int>(scoreContentType.size())));
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(userAgent));
    // The portal answers the post itself; a redirect would carry the
    // password to wherever it points.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Unbuffered, so the stack reads the body from the device that cannot
    // be rewound; it needs the length for that.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());

    received.clear();
    whenDone = std::move(done);
    auto* device = new OneShotBody(body, nullptr);
    reply = manager->post(request, device);
    device->setParent(reply);
    connect(reply, &QNetworkReply::readyRead, this, &FormExchange::readAvailable);
    connect(reply, &QNetworkReply::finished, this, &FormExchange::finish);
    timer->start(options.timeout);
    return true;
}

void FormExchange::readAvailable()
{
    if (!reply)
        return;
    const auto room = static_cast<qint64>(maxReplyBytes) - received.size();
    if (room > 0)
        received += reply->read(room);
    // Only the first bytes count: the rest of a long answer is not waited for.
    if (received.size() >= static_cast<qsizetype>(maxReplyBytes))
        complete(interpretReply(std::string_view(received.constData(), static_cast<std::size_t>(received.size()))));
}

void FormExchange::finish()
{
    if (!reply)
        return;
    readAvailable();
    if (!reply)
        return;
    const QNetworkReply::NetworkError error = reply->error();
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (error == QNetworkReply::NoError || (answered && isHttpLevel(error)))
        complete(interpretReply(std::string_view(received.constData(), static_cast<std::size_t>(received.size()))));
    else
        complete(transportFailure(error, reply->errorString()));
}

void FormExchange::timedOut()
{
    if (!reply)
        return;
    complete(failedExchange(resultTimedOut, "Servern svarade inte i tid/The server did not answer in time"));
}

void FormExchange::complete(const ReplyOutcome& outcome)
{
    timer->stop();
    if (reply) {
        disconnect(reply, nullptr, this, nullptr);
        if (reply->isRunning())
            reply->abort();
        reply->deleteLater();
        reply = nullptr;
    }
    received.clear();
    // The caller may end this exchange from its reaction.
    const Done done = std::move(whenDone);
    whenDone = nullptr;
    if (done)
        done(outcome);
}

} // namespace vk
