// SPDX-License-Identifier: GPL-3.0-or-later
// The table and the proven runs' recordings for programs: small JSON that
// a client may poll, answered 304 while it has not changed.

#include "portal/server/PortalRequest.h"
#include "portal/store/Store.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vk::portal {

namespace {

constexpr int defaultTopRows = 10;
constexpr int maximumTopRows = 100;

// A tag of what the body says: the same table has the same tag in every
// process on one database.
QByteArray entityTag(const QByteArray& body)
{
    return '"' + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex().left(32) + '"';
}

bool tagMatches(const QByteArray& ifNoneMatch, const QByteArray& tag)
{
    for (const QByteArray& given : ifNoneMatch.split(','))
        if (given.trimmed() == tag || given.trimmed() == "*")
            return true;
    return false;
}

} // namespace

Reply PortalServer::topJson(const QUrlQuery& query, const QByteArray& ifNoneMatch)
{
    int limit = defaultTopRows;
    if (query.hasQueryItem(QStringLiteral("limit"))) {
        bool ok = false;
        limit = query.queryItemValue(QStringLiteral("limit")).toInt(&ok);
        if (!ok || limit < 1)
            limit = defaultTopRows;
    }
    limit = std::min(limit, maximumTopRows);
    const bool verifiedOnly = query.queryItemValue(QStringLiteral("verified")) == QLatin1String("1");
    // Rows as arrays, their names once: ten rows stay within a kilobyte.
    QJsonArray rows;
    for (const TopRow& row : store.topScores(limit, verifiedOnly))
        rows.append(QJsonArray{row.displayName, row.score, row.gameTime,
                               row.verifiedRun ? QJsonValue(static_cast<qint64>(row.verifiedRun)) : QJsonValue()});
    const QJsonObject table{{QStringLiteral("columns"),
                             QJsonArray{QStringLiteral("name"), QStringLiteral("score"), QStringLiteral("gametime"),
                                        QStringLiteral("run")}},
                            {QStringLiteral("rows"), rows}};
    Reply reply;
    reply.contentType = "application/json";
    reply.body = QJsonDocument(table).toJson(QJsonDocument::Compact);
    const QByteArray tag = entityTag(reply.body);
    reply.headers.append(qMakePair(QByteArray("ETag"), tag));
    // A table a few seconds old is good enough for a poll; a proxy may keep
    // it that long too.
    reply.cacheControl = "public, max-age=10";
    if (tagMatches(ifNoneMatch, tag)) {
        reply.status = 304;
        reply.body.clear();
    }
    return reply;
}

Reply PortalServer::runDemo(const QString& path)
{
    // /api/v1/runs/ID/demo
    const QStringList parts = path.split(QLatin1Char('/'));
    bool ok = false;
    const qlonglong id = parts.value(4).toLongLong(&ok);
    const auto run = ok && id > 0 ? store.runById(id) : std::nullopt;
    // Only a proven run's recording is handed out: what failed its replay
    // may be anything at all.
    if (!run || run->state != RunState::verified)
        return notFound();
    Reply reply;
    reply.contentType = "application/gzip";
    reply.body = run->demoGzip;
    reply.headers.append(qMakePair(QByteArray("Content-Disposition"),
                                   "attachment; filename=\"run-" + QByteArray::number(id) + ".keys.gz\""));
    reply.headers.append(qMakePair(QByteArray("ETag"), '"' + run->demoHash.toLatin1() + '"'));
    // A verdict given stays: the recording of a verified run never changes.
    reply.cacheControl = "public, max-age=86400";
    return reply;
}

} // namespace vk::portal
