// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/server/MetricsServer.h"

#include "portal/http/GuardedTcpServer.h"
#include "portal/server/Reply.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>

#include <cstdio>

namespace vk::portal {

// Answers GET requests for the metrics page and a health check, and turns other methods and paths
// away. Both answers come from callbacks given here and called anew for each matching request, so
// nothing is cached and whatever they refer to must outlive this object. listenOn must succeed
// before requests can reach handleRequest.
MetricsServer::MetricsServer(std::function<QByteArray()> page_, std::function<bool()> healthy_, QObject* parent)
    : QAbstractHttpServer(parent), page(std::move(page_)), healthy(std::move(healthy_))
{}

quint16 MetricsServer::listenOn(const QHostAddress& address, quint16 port)
{
    auto* server = new GuardedTcpServer(
        *this, ConnectionLimits{},
        [](const QByteArray&, int status) { return "HTTP " + QByteArray::number(status) + '\n'; }, this);
    if (!server->listen(address, port)) {
        std::fprintf(stderr, "vindelkast-portal: cannot listen for metrics on %s port %u: %s\n",
                     qPrintable(address.toString()), port, qPrintable(server->errorString()));
        delete server;
        return 0;
    }
    // Binding comes after listen has succeeded, as the HTTP server expects a listening socket; a
    // server that failed was deleted above instead.
    bind(server);
    // Read back from the socket, because asking for port 0 lets the system choose one.
    return server->serverPort();
}

bool MetricsServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    Delivery delivery;
    delivery.closeAfter = closeWantedAfterAnswer(socket);
    QHttpServerResponder responder = makeResponder(request, socket);
    const QString path = request.url().path();
    // The answer for unknown paths, kept unless a branch below replaces it.
    Reply reply = Reply::text("not found\n", 404);
    if (request.method() != QHttpServerRequest::Method::Get) {
        reply = Reply::text("GET only\n", 405);
        reply.headers.append({QByteArray("Allow"), QByteArray("GET")});
    } else if (path == QLatin1String("/metrics")) {
        reply = Reply::text(page());
        reply.contentType = "text/plain; version=0.0.4; charset=utf-8";
    } else if (path == QLatin1String("/healthz")) {
        reply = healthy() ? Reply::text("ok\n") : Reply::text("the store does not answer\n", 503);
    }
    sendReply(responder, reply, delivery);
    if (delivery.closeAfter)
        socket->disconnectFromHost();
    // True says the request has been dealt with, here including the 404 and 405 answers.
    return true;
}

void MetricsServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    sendReply(responder, Reply::text("not found\n", 404));
}

} // namespace vk::portal
