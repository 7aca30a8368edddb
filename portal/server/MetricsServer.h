// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operator's own listener, on an address apart from the players':
// /metrics for monitoring in the Prometheus text format, and /healthz.

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHostAddress>

#include <functional>

namespace vk::portal {

class MetricsServer final : public QAbstractHttpServer {
    Q_OBJECT
public:
    MetricsServer(std::function<QByteArray()> page, std::function<bool()> healthy, QObject* parent = nullptr);

    // The port, or 0 on failure.
    quint16 listenOn(const QHostAddress& address, quint16 port);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    std::function<QByteArray()> page;
    std::function<bool()> healthy;
};

} // namespace vk::portal
