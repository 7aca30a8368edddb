// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/FormExchange.h"

#include "core/score/FormEncoding.h"

#include "platform/qt/PortalPost.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <string>
#include <utility>

namespace vk {

namespace {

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
    const QNetworkRequest request = portalPostRequest(
        address, QByteArray(scoreContentType.data(), static_cast<int>(scoreContentType.size())), body.size());

    received.clear();
    whenDone = std::move(done);
    reply = postOnce(manager, options.useSystemProxy, request, body);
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
    dropReply(reply, this);
    received.clear();
    // The caller may end this exchange from its reaction.
    const Done done = std::move(whenDone);
    whenDone = nullptr;
    if (done)
        done(outcome);
}

} // namespace vk
