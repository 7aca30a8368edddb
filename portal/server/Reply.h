// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One answer of the portal, and the headers that every answer carries.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QHttpServerResponder;

namespace vk::portal {

struct Reply {
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // Pages with forms, reset links or a member's data are never cached.
    bool cacheable = false;
    // Instead of the portal's own, when not empty.
    QByteArray contentPolicy;
    QByteArray cacheControl;

    static Reply html(const QString& page, int status = 200);
    static Reply text(const QByteArray& body, int status = 200);
    static Reply redirect(const QByteArray& location, int status = 303);
};

// How an answer goes out beside what it says.
struct Delivery {
    bool headOnly = false;   // a HEAD request: the headers of the GET answer, no body
    bool closeAfter = false; // the client asked to close after it
};

// Writes the reply with the portal's safety headers.
void sendReply(QHttpServerResponder& responder, const Reply& reply, Delivery delivery = {});

} // namespace vk::portal
