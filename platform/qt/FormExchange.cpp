// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/FormExchange.h"

#include "core/score/FormEncoding.h"

#include "platform/qt/PortalPost.h"

#include <QNetworkReply>
#include <QNetworkRequest>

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

// The answer's text decides, whatever its HTTP status; only a post that
// got no answer is a failure of the way there.
ReplyOutcome outcomeOf(const BoundedPost::Ended& ended)
{
    if (ended.timedOut)
        return failedExchange(resultTimedOut, "Servern svarade inte i tid/The server did not answer in time");
    const auto text = [&ended] {
        return interpretReply(std::string_view(ended.body.constData(), static_cast<std::size_t>(ended.body.size())));
    };
    if (ended.full || ended.error == QNetworkReply::NoError || (ended.status.isValid() && isHttpLevel(ended.error)))
        return text();
    return transportFailure(ended.error, ended.errorText);
}

} // namespace

FormExchange::FormExchange(QObject* parent)
    : QObject(parent), exchange(static_cast<qsizetype>(maxReplyBytes), BoundedPost::AtTheBound::end)
{}

FormExchange::~FormExchange() = default;

bool FormExchange::post(const QUrl& address, const QByteArray& body, Done done, Options options)
{
    const QNetworkRequest request = portalPostRequest(
        address, QByteArray(scoreContentType.data(), static_cast<int>(scoreContentType.size())), body.size());
    return exchange.start(request, body, options.useSystemProxy, options.timeout,
                          [done = std::move(done)](const BoundedPost::Ended& ended) {
                              if (done)
                                  done(outcomeOf(ended));
                          });
}

} // namespace vk
