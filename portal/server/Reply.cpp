// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/server/Reply.h"

#include <QHttpServerResponder>
#include <QHttpServerResponse>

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

void sendReply(QHttpServerResponder& responder, const Reply& reply)
{
    QHttpServerResponse response(reply.contentType, reply.body,
                                 static_cast<QHttpServerResponse::StatusCode>(reply.status));
    response.setHeader("Content-Security-Policy", reply.contentPolicy.isEmpty() ? contentPolicy : reply.contentPolicy);
    response.setHeader("X-Content-Type-Options", "nosniff");
    response.setHeader("X-Frame-Options", "DENY");
    // Reset links carry their token in the address: it must not leave in a
    // Referer header.
    response.setHeader("Referrer-Policy", "no-referrer");
    response.setHeader("Cache-Control",
                       !reply.cacheControl.isEmpty() ? reply.cacheControl
                           : reply.cacheable         ? QByteArray("public, max-age=3600")
                                                     : QByteArray("no-store"));
    for (const auto& [name, value] : reply.headers)
        response.setHeader(name, value);
    response.write(std::move(responder));
}

} // namespace vk::portal
