// SPDX-License-Identifier: GPL-3.0-or-later
// The store's tables of scores, as the pages and the live table show them.

#include "portal/store/Store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace vk::portal {

namespace {

// Reads scores back for display: ranked and newest tables, one member's best score, a rank and a
// count. The table queries and bestScoreOf select the same six columns in one order, because
// rowFrom picks them by position; a column moved in one query must move in the others and here.
// Lists go through tableOf, while topScores reshapes what bestScores returns and rankOf starts
// from bestScoreOf. A failed list query gives an empty list, just as a table without rows does,
// and the reason is kept through fail.
TableRow rowFrom(const QSqlQuery& query)
{
    TableRow row;
    row.memberId = query.value(0).toLongLong();
    row.displayName = query.value(1).toString();
    row.score = query.value(2).toInt();
    row.gameTime = query.value(3).toInt();
    row.registeredAt = query.value(4).toLongLong();
    // 0 stands for no verified run: the outer joins yield NULL there and COALESCE turns it into 0.
    row.verifiedRun = query.value(5).toLongLong();
    return row;
}

// Each member's best score, with the run that proves it: the columns
// rowFrom reads.
const QString bestScoreRows =
    QStringLiteral("SELECT b.member_id, m.display_name, s.score, s.game_time, s.registered_at, COALESCE(r.id, 0)"
                   " FROM best_scores b JOIN scores s ON s.id = b.score_id JOIN members m ON m.id = b.member_id"
                   " LEFT JOIN runs r ON r.score_id = b.score_id AND r.state = 'verified'");

} // namespace

QList<TableRow> Store::tableOf(const QString& sql, int limit)
{
    QList<TableRow> rows;
    QSqlQuery query(db);
    // The rows are walked once from first to last, so Qt need not cache them for moving back.
    query.setForwardOnly(true);
    query.prepare(sql);
    query.addBindValue(limit);
    if (!executed(query))
        return rows;
    while (query.next())
        rows.append(rowFrom(query));
    return rows;
}

QList<TableRow> Store::bestScores(int limit, bool verifiedOnly)
{
    // The best scores' table is kept for all scores; the best verified one
    // of a member is the one no other verified score of theirs beats.
    const QString all =
        bestScoreRows + QStringLiteral(" ORDER BY b.score DESC, b.registered_at ASC, b.member_id ASC LIMIT ?");
    // A score stays only if no verified score of the same member is higher, or equal with a lower
    // id. With verified scores 900 (id 4), 900 (id 7) and 700 (id 9), id 4 rules out both others
    // and the member gets one row.
    const QString verified = QStringLiteral(
        "SELECT s.member_id, m.display_name, s.score, s.game_time, s.registered_at, r.id"
        " FROM runs r JOIN scores s ON s.id = r.score_id JOIN members m ON m.id = s.member_id"
        " WHERE r.state = 'verified' AND NOT EXISTS (SELECT 1 FROM runs r2 JOIN scores s2 ON s2.id = r2.score_id"
        "  WHERE r2.state = 'verified' AND s2.member_id = s.member_id"
        "  AND (s2.score > s.score OR (s2.score = s.score AND s2.id < s.id)))"
        " ORDER BY s.score DESC, s.registered_at ASC, s.member_id ASC LIMIT ?");
    return tableOf(verifiedOnly ? verified : all, limit);
}

QList<TableRow> Store::newestScores(int limit, bool verifiedOnly)
{
    // The verified state is tested in the join, not in WHERE, so that scores without such a run
    // stay in the list with 0. With verifiedOnly, the text put in for %1 then drops them. Newest
    // means the highest id, not the latest registered_at.
    return tableOf(QStringLiteral("SELECT s.member_id, m.display_name, s.score, s.game_time, s.registered_at,"
                                  " COALESCE(r.id, 0)"
                                  " FROM scores s JOIN members m ON m.id = s.member_id"
                                  " LEFT JOIN runs r ON r.score_id = s.id AND r.state = 'verified'%1"
                                  " ORDER BY s.id DESC LIMIT ?")
                       .arg(verifiedOnly ? QStringLiteral(" WHERE r.id IS NOT NULL") : QString()),
                   limit);
}

QList<TopRow> Store::topScores(int limit, bool verifiedOnly)
{
    QList<TopRow> rows;
    for (const TableRow& row : bestScores(limit, verifiedOnly))
        rows.append({row.displayName, row.score, row.gameTime, row.registeredAt, row.verifiedRun});
    return rows;
}

// An empty result means either that the member has no best score or that the query failed; only a
// failure stores an error text.
std::optional<TableRow> Store::bestScoreOf(std::int64_t memberId)
{
    QSqlQuery query(db);
    query.prepare(bestScoreRows + QStringLiteral(" WHERE b.member_id = ?"));
    query.addBindValue(static_cast<qlonglong>(memberId));
    if (!firstRowOf(query))
        return std::nullopt;
    return rowFrom(query);
}

std::optional<int> Store::rankOf(std::int64_t memberId)
{
    const auto own = bestScoreOf(memberId);
    if (!own)
        return std::nullopt;
    QSqlQuery query(db);
    // Counts the members placed ahead, by the same order bestScores sorts in: score, then earlier
    // registration, then lower member id. The two must change together. With 900 registered at 40,
    // 900 at 50 and 700, the member with the second 900 has one ahead and gets rank 2, so equal
    // scores do not share a place.
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM best_scores WHERE score > ? OR (score = ? AND"
                                 " (registered_at < ? OR (registered_at = ? AND member_id < ?)))"));
    query.addBindValue(own->score);
    query.addBindValue(own->score);
    query.addBindValue(static_cast<qlonglong>(own->registeredAt));
    query.addBindValue(static_cast<qlonglong>(own->registeredAt));
    query.addBindValue(static_cast<qlonglong>(memberId));
    if (!query.exec() || !query.next()) {
        fail(query.lastError().text());
        return std::nullopt;
    }
    return query.value(0).toInt() + 1;
}

std::int64_t Store::scoreCount()
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM scores")) || !query.next()) {
        fail(query.lastError().text());
        // -1 marks a failed query, since 0 is the valid count of an empty table.
        return -1;
    }
    return query.value(0).toLongLong();
}

std::optional<ScoreEntry> Store::newestScoreOf(std::int64_t memberId)
{
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("SELECT member_id, user_name, game_number, score, game_time, lifetime_play_time, speed_count,"
                       " processor_name, checksum, file_length, score_and_user_name, length_plus_score, registered_at,"
                       " client_address FROM scores WHERE member_id = ? ORDER BY id DESC LIMIT 1"));
    query.addBindValue(static_cast<qlonglong>(memberId));
    if (!firstRowOf(query))
        return std::nullopt;
    // The form digest is not among the columns read, so formDigest keeps its default in the
    // returned entry.
    ScoreEntry e;
    e.memberId = query.value(0).toLongLong();
    e.userName = query.value(1).toString();
    e.gameNumber = query.value(2).toInt();
    e.score = query.value(3).toInt();
    e.gameTime = query.value(4).toInt();
    e.lifetimePlayTime = query.value(5).toInt();
    e.speedCount = query.value(6).toInt();
    e.processorName = query.value(7).toString();
    // Unsigned 32-bit values above 2147483647 do not fit an int, so this and the file length are
    // stored and read as 64-bit numbers and narrowed only here.
    e.checksum = static_cast<std::uint32_t>(query.value(8).toLongLong());
    e.fileLength = static_cast<std::uint32_t>(query.value(9).toLongLong());
    e.scoreAndUserName = query.value(10).toString();
    e.lengthPlusScore = query.value(11).toInt();
    e.registeredAt = query.value(12).toLongLong();
    e.clientAddress = query.value(13).toString();
    return e;
}

} // namespace vk::portal
