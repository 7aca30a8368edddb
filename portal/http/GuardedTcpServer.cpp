// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/http/GuardedTcpServer.h"

#include "portal/http/TrustedProxies.h"

#include <QAbstractHttpServer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <sys/socket.h>

namespace vk::portal {

namespace {

// How long a refused request's remaining bytes are read and dropped.
constexpr int lingerMilliseconds = 3000;

struct Refusal {
    int status;
    const char* reason;
};

Refusal refusalFor(RequestFraming::Verdict verdict)
{
    switch (verdict) {
    case RequestFraming::Verdict::HeaderTooLarge: return {431, "Request Header Fields Too Large"};
    case RequestFraming::Verdict::BodyTooLarge: return {413, "Payload Too Large"};
    case RequestFraming::Verdict::LengthRequired: return {411, "Length Required"};
    case RequestFraming::Verdict::Malformed:
    case RequestFraming::Verdict::Fine: break;
    }
    return {400, "Bad Request"};
}

const char* const watchName = "vk-connection-watch";

} // namespace

// One connection's watch: lives as a child of its socket.
class ConnectionWatch final : public QObject {
public:
    ConnectionWatch(QTcpSocket* watched, QAbstractHttpServer& server, const ConnectionLimits& limits,
                    const GuardedTcpServer::RefusalText& refusalText)
        : QObject(watched), socket(watched), http(&server), framing(limits.framing), refusal(refusalText)
    {
        setObjectName(QLatin1String(watchName));
        idle.setSingleShot(true);
        idle.setInterval(limits.idleMilliseconds);
        connect(&idle, &QTimer::timeout, this, [this] { this->socket->abort(); });
        deadline.setSingleShot(true);
        deadline.setInterval(limits.requestDeadlineMilliseconds);
        connect(&deadline, &QTimer::timeout, this, [this] { this->socket->abort(); });
        // Connected before the HTTP server connects its own reader, so this
        // sees every byte first.
        connect(watched, &QTcpSocket::readyRead, this, &ConnectionWatch::inspect);
        connect(watched, &QTcpSocket::bytesWritten, this, [this] { idle.start(); });
        idle.start();
    }

    bool takeCloseWanted() { return framing.takeCloseWanted(); }

private:
    void inspect()
    {
        if (refused) {
            socket->readAll();
            return;
        }
        // The HTTP server reads everything on each signal, so what is
        // available now is exactly what arrived since the last one.
        const QByteArray fresh = socket->peek(socket->bytesAvailable());
        const int framedBefore = framing.requestsFramed();
        const auto verdict = framing.feed(std::string_view(fresh.constData(), static_cast<std::size_t>(fresh.size())));
        if (verdict == RequestFraming::Verdict::Fine) {
            // A byte now and then must not keep a connection: only a whole
            // request (or an answer written) counts as life, and a request
            // has its deadline from its first byte.
            if (framing.requestsFramed() != framedBefore)
                idle.start();
            if (!framing.midRequest())
                deadline.stop();
            else if (!deadline.isActive())
                deadline.start();
            return;
        }
        deadline.stop();
        refused = true;
        // The HTTP server must not see this request at all.
        if (http)
            QObject::disconnect(socket, &QTcpSocket::readyRead, http, nullptr);
        const Refusal answer = refusalFor(verdict);
        const QByteArray body = refusal(QByteArray::fromStdString(framing.target()), answer.status);
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + answer.reason +
            "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + QByteArray::number(body.size()) +
            "\r\nConnection: close\r\n\r\n" + body;
        socket->readAll();
        socket->write(reply);
        // Closing now, with the rest of the request still arriving, would
        // make the system reset the connection, and the client would lose the
        // answer with it. So: send the answer, close only our side, and read
        // and drop what still comes for a while.
        connect(socket, &QTcpSocket::bytesWritten, this, [this] {
            if (socket->bytesToWrite() == 0 && !halfClosed) {
                halfClosed = true;
                ::shutdown(static_cast<int>(socket->socketDescriptor()), SHUT_WR);
                QTimer::singleShot(lingerMilliseconds, this, [this] { socket->abort(); });
            }
        });
    }

    QTcpSocket* socket;
    QPointer<QAbstractHttpServer> http;
    RequestFraming framing;
    const GuardedTcpServer::RefusalText& refusal;
    QTimer idle;
    QTimer deadline;
    bool refused = false;
    bool halfClosed = false;
};

bool closeWantedAfterAnswer(QTcpSocket* socket)
{
    auto* watch = socket ? dynamic_cast<ConnectionWatch*>(
                               socket->findChild<QObject*>(QLatin1String(watchName), Qt::FindDirectChildrenOnly))
                         : nullptr;
    return watch && watch->takeCloseWanted();
}

GuardedTcpServer::GuardedTcpServer(QAbstractHttpServer& http_, ConnectionLimits limits_, RefusalText refusal_,
                                   QObject* parent)
    : QTcpServer(parent), http(http_), limits(limits_), refusal(std::move(refusal_))
{}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    const QHostAddress peer = withoutMappedPrefix(socket->peerAddress());
    const bool unlimited = limits.unlimitedPeer && limits.unlimitedPeer(peer);
    const int held = unlimited ? 0 : heldBy.value(peer);
    // Never more than half the slots kept back, however few there are.
    const int reserved = std::min(limits.reservedConnections, limits.maximumConnections / 2);
    const bool reservedOnly = open >= limits.maximumConnections - reserved;
    if (open >= limits.maximumConnections || held >= limits.connectionsPerAddress ||
        (reservedOnly && !unlimited && held >= limits.fewConnections)) {
        // Refused before a byte is read: the client sees the connection
        // close and may try again later.
        ++refused;
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++open;
    if (!unlimited)
        ++heldBy[peer];
    connect(socket, &QObject::destroyed, this, [this, peer, unlimited] {
        --open;
        if (unlimited)
            return;
        const auto found = heldBy.find(peer);
        if (found != heldBy.end() && --found.value() <= 0)
            heldBy.erase(found);
    });
    new ConnectionWatch(socket, http, limits, refusal);
    addPendingConnection(socket);
}

} // namespace vk::portal
