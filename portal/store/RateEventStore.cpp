// SPDX-License-Identifier: GPL-3.0-or-later
// The store's rate-limited events, shared by every process on the database.

#include "portal/store/Store.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace vk::portal {

std::vector<std::int64_t> Store::rateEvents(const std::string& eventKind, const std::string& key, std::int64_t since,
                                            int limit)
{
    std::vector<std::int64_t> events;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT at FROM rate_events WHERE kind = ? AND event_key = ? AND at >= ?"
                                 " ORDER BY at DESC LIMIT ?"));
    query.addBindValue(QString::fromStdString(eventKind));
    query.addBindValue(QString::fromStdString(key));
    query.addBindValue(static_cast<qlonglong>(since));
    query.addBindValue(limit);
    if (!executed(query))
        return events;
    while (query.next())
        events.push_back(query.value(0).toLongLong());
    std::reverse(events.begin(), events.end());
    return events;
}

void Store::addRateEvent(const std::string& eventKind, const std::string& key, std::int64_t at)
{
    // The longest window is an hour: now and then, what is older than a
    // day goes.
    constexpr std::int64_t keptFor = 24LL * 60 * 60 * 1000;
    if (++rateEventsAdded % 512 == 0) {
        QSqlQuery sweep(db);
        sweep.prepare(QStringLiteral("DELETE FROM rate_events WHERE at < ?"));
        sweep.addBindValue(static_cast<qlonglong>(at - keptFor));
        executed(sweep);
    }
    QSqlQuery& insert = kept(QStringLiteral("INSERT INTO rate_events (kind, event_key, at) VALUES (?, ?, ?)"));
    insert.addBindValue(QString::fromStdString(eventKind));
    insert.addBindValue(QString::fromStdString(key));
    insert.addBindValue(static_cast<qlonglong>(at));
    executed(insert);
    insert.finish();
}

void Store::removeRateEvents(const std::string& eventKind, const std::string& key)
{
    QSqlQuery remove(db);
    remove.prepare(QStringLiteral("DELETE FROM rate_events WHERE kind = ? AND event_key = ?"));
    remove.addBindValue(QString::fromStdString(eventKind));
    remove.addBindValue(QString::fromStdString(key));
    executed(remove);
}

std::vector<SharedRateEvents::Keyed>
Store::rateEventsOfKeys(const std::vector<std::pair<std::string, std::string>>& keys, std::int64_t since)
{
    std::vector<Keyed> events;
    if (keys.empty())
        return events;
    const QStringList pairs(static_cast<qsizetype>(keys.size()), QStringLiteral("(kind = ? AND event_key = ?)"));
    QSqlQuery& query = kept(QStringLiteral("SELECT kind, event_key, at FROM rate_events WHERE at >= ? AND (") +
                            pairs.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    query.addBindValue(static_cast<qlonglong>(since));
    for (const auto& [eventKind, key] : keys) {
        query.addBindValue(QString::fromStdString(eventKind));
        query.addBindValue(QString::fromStdString(key));
    }
    if (executed(query)) {
        while (query.next())
            events.push_back({query.value(0).toString().toStdString(), query.value(1).toString().toStdString(),
                              query.value(2).toLongLong()});
    }
    query.finish();
    return events;
}

} // namespace vk::portal
