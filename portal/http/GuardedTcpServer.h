// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The listening socket of the portal. Each connection is watched before the
// HTTP server reads it: requests too big to buffer are refused with a short
// answer, idle connections are closed, and the number of open connections is
// bounded. The HTTP server of Qt 6.4 has none of these limits of its own.

#include "portal/http/RequestFraming.h"

#include <QByteArray>
#include <QTcpServer>

#include <functional>

class QAbstractHttpServer;

namespace vk::portal {

struct ConnectionLimits {
    FramingLimits framing;
    int idleMilliseconds = 30000;
    int maximumConnections = 1000;
};

class GuardedTcpServer final : public QTcpServer {
    Q_OBJECT
public:
    // The body of a refusal, for the request target it refuses: the game's
    // form handler must answer in the game's reply format even then.
    using RefusalText = std::function<QByteArray(const QByteArray& target, int status)>;

    GuardedTcpServer(QAbstractHttpServer& http, ConnectionLimits limits, RefusalText refusal,
                     QObject* parent = nullptr);

    int openConnections() const { return open; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QAbstractHttpServer& http;
    ConnectionLimits limits;
    RefusalText refusal;
    int open = 0;
};

} // namespace vk::portal
