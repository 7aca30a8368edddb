// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The listening socket of the portal. Each connection is watched before the
// HTTP server reads it: requests too big to buffer are refused with a short
// answer, a request must arrive whole within a deadline, idle connections
// are closed, and open connections are bounded in all and per address, with
// a share of the slots kept for addresses that hold few. The HTTP server of
// Qt 6.4 has none of these limits of its own.

#include "portal/http/RequestFraming.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>

#include <functional>

class QAbstractHttpServer;

namespace vk::portal {

struct ConnectionLimits {
    FramingLimits framing;
    // Between requests, and while an answer is awaited.
    int idleMilliseconds = 30000;
    // From a request's first byte to its last, however the bytes trickle in.
    int requestDeadlineMilliseconds = 10000;
    int maximumConnections = 1000;
    int connectionsPerAddress = 16;
    // The last of the slots go only to addresses that hold fewer than
    // `fewConnections`: an address that fills the rest cannot keep a
    // newcomer out.
    int reservedConnections = 100;
    int fewConnections = 2;
    // Peers that may hold many connections (the operator's own proxies).
    std::function<bool(const QHostAddress&)> unlimitedPeer;
};

// Whether the client of the request now being answered on this socket asked
// for the connection to close after the answer; each call takes one request.
bool closeWantedAfterAnswer(QTcpSocket* socket);

class GuardedTcpServer final : public QTcpServer {
    Q_OBJECT
public:
    // The body of a refusal, for the request target it refuses: the game's
    // form handler must answer in the game's reply format even then.
    using RefusalText = std::function<QByteArray(const QByteArray& target, int status)>;

    GuardedTcpServer(QAbstractHttpServer& http, ConnectionLimits limits, RefusalText refusal,
                     QObject* parent = nullptr);

    int openConnections() const { return open; }
    int refusedConnections() const { return refused; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QAbstractHttpServer& http;
    ConnectionLimits limits;
    RefusalText refusal;
    int open = 0;
    int refused = 0;
    QHash<QHostAddress, int> heldBy;
};

} // namespace vk::portal
