// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/server/Reply.h"

#include <QHttpServerResponder>

namespace vk::portal {

namespace {

// Pages use only their own style sheet: no scripts, frames or outside
// resources, and forms post only back here.
const QByteArray contentPolicy = "default-src 'none'; style-src 'self'; img-src 'self'; form-action 'self'; "
                                 "base-uri 'none'; frame-ancestors 'none'";

} // namespace

Reply Reply::html(const QString& page, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = page.toUtf8();
    return reply;
}

Reply Reply::text(const QByteArray& body, int status)
{
    Reply reply;
    reply.status = status;
    reply.contentType = "text/plain; charset=utf-8";
    reply.body = body;
    return reply;
}

Reply Reply::redirect(const QByteArray& location, int status)
{
    Reply reply = text("", status);
    reply.headers.append({"Location", location});
    return reply;
}

void sendReply(QHttpServerResponder& responder, const Reply& reply, Delivery delivery)
{
    // Written piece by piece, not as one response object: an answer to HEAD
    // must name the length of a body that it does not send.
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    responder.writeHeader("Content-Type", reply.contentType);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeHeader("Content-Security-Policy",
                          reply.contentPolicy.isEmpty() ? QByteArray(contentPolicy) : reply.contentPolicy);
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    responder.writeHeader("X-Frame-Options", "DENY");
    // Reset links carry their token in the address: it must not leave in a
    // Referer header.
    responder.writeHeader("Referrer-Policy", "no-referrer");
    responder.writeHeader("Cache-Control",
                          !reply.cacheControl.isEmpty() ? reply.cacheControl
                              : reply.cacheable         ? QByteArray("public, max-age=3600")
                                                        : QByteArray("no-store"));
    for (const auto& [name, value] : reply.headers)
        responder.writeHeader(name, value);
    if (delivery.closeAfter)
        responder.writeHeader("Connection", "close");
    responder.writeBody(delivery.headOnly ? QByteArray() : reply.body);
}

} // namespace vk::portal
