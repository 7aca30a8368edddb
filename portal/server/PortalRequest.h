// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the portal's handlers need of a request, copied out of Qt's request
// object, which the HTTP server reuses for the connection's next request.

#include "portal/server/PortalServer.h"

#include <QByteArray>
#include <QHttpServerRequest>
#include <QString>
#include <QUrlQuery>

namespace vk::portal {

struct PortalServer::Request {
    QHttpServerRequest::Method method = QHttpServerRequest::Method::Unknown;
    QString path;
    QUrlQuery query;
    QByteArray body;
    QString clientAddress;
    QByteArray ifNoneMatch;
    QByteArray authorization;
};

// The fields of a page's form post, as UTF-8 text; empty for a missing one.
QString formText(const UrlEncodedForm& form, const char* name);

} // namespace vk::portal
