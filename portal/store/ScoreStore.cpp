// SPDX-License-Identifier: GPL-3.0-or-later
// The store's registered scores and each member's best.

#include "portal/auth/PasswordHash.h"
#include "portal/store/Store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <map>

namespace vk::portal {

QString formDigestOf(const ScoreEntry& e)
{
    // Each field ends in a byte no text field can hold, so that moving text
    // from one field to the next cannot give the same digest.
    QByteArray fields;
    const auto add = [&fields](const QByteArray& value) { fields += value + '\0'; };
    add(QByteArray::number(static_cast<qlonglong>(e.memberId)));
    add(e.userName.toUtf8());
    add(QByteArray::number(e.gameNumber));
    add(QByteArray::number(e.score));
    add(QByteArray::number(e.gameTime));
    add(QByteArray::number(e.lifetimePlayTime));
    add(QByteArray::number(e.speedCount));
    add(e.processorName.toUtf8());
    add(QByteArray::number(e.checksum));
    add(QByteArray::number(e.fileLength));
    add(e.scoreAndUserName.toUtf8());
    add(QByteArray::number(e.lengthPlusScore));
    return QString::fromStdString(
        toHex(sha256(std::string_view(fields.constData(), static_cast<std::size_t>(fields.size())))));
}

bool Store::addScore(const ScoreEntry& entry) { return addScores({entry}); }

namespace {

void bindScore(QSqlQuery& insert, const ScoreEntry& e)
{
    insert.addBindValue(static_cast<qlonglong>(e.memberId));
    insert.addBindValue(e.userName);
    insert.addBindValue(e.gameNumber);
    insert.addBindValue(e.score);
    insert.addBindValue(e.gameTime);
    insert.addBindValue(e.lifetimePlayTime);
    insert.addBindValue(e.speedCount);
    insert.addBindValue(e.processorName);
    insert.addBindValue(static_cast<qlonglong>(e.checksum));
    insert.addBindValue(static_cast<qlonglong>(e.fileLength));
    insert.addBindValue(e.scoreAndUserName);
    insert.addBindValue(e.lengthPlusScore);
    insert.addBindValue(static_cast<qlonglong>(e.registeredAt));
    insert.addBindValue(e.clientAddress);
    insert.addBindValue(e.formDigest.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(e.formDigest));
}

const QString scoreColumns = QStringLiteral(
    "INSERT INTO scores (member_id, user_name, game_number, score, game_time, lifetime_play_time, speed_count,"
    " processor_name, checksum, file_length, score_and_user_name, length_plus_score, registered_at,"
    " client_address, form_digest) VALUES ");
const QString scoreValues = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// The insert of `rows` scores; a form stored already is passed over.
QString scoreInsert(qsizetype rows, const QString& returned)
{
    return scoreColumns + QStringList(rows, scoreValues).join(QLatin1Char(',')) +
        QStringLiteral(" ON CONFLICT (form_digest) DO NOTHING RETURNING ") + returned;
}

// An equal score does not replace the best: the first to reach it keeps
// its place.
QString bestScoreUpsert(qsizetype rows)
{
    return QStringLiteral("INSERT INTO best_scores (member_id, score_id, score, registered_at) VALUES ") +
        QStringList(rows, QStringLiteral("(?, ?, ?, ?)")).join(QLatin1Char(',')) +
        QStringLiteral(" ON CONFLICT (member_id) DO UPDATE SET score_id = excluded.score_id,"
                       " score = excluded.score, registered_at = excluded.registered_at"
                       " WHERE excluded.score > best_scores.score");
}

// Rows per statement: far below PostgreSQL's 65 535 parameters.
constexpr qsizetype rowsPerStatement = 500;

struct StoredScore {
    qlonglong id = 0;
    qlonglong memberId = 0;
    int score = 0;
    qlonglong registeredAt = 0;
};

void bindBest(QSqlQuery& best, const StoredScore& score)
{
    best.addBindValue(score.memberId);
    best.addBindValue(score.id);
    best.addBindValue(score.score);
    best.addBindValue(score.registeredAt);
}

} // namespace

bool Store::addScoresTogether(const QList<ScoreEntry>& entries)
{
    // A network round trip per statement is what a batch costs on a
    // server: one statement for all the scores, one for all the best
    // scores, one commit.
    if (!db.transaction())
        return fail(db.lastError().text());
    std::vector<StoredScore> stored;
    for (qsizetype from = 0; from < entries.size(); from += rowsPerStatement) {
        const qsizetype count = std::min(rowsPerStatement, entries.size() - from);
        // Kept per batch size: at most one statement for each size.
        QSqlQuery& insert = kept(scoreInsert(count, QStringLiteral("id, member_id, score, registered_at")));
        for (qsizetype i = 0; i < count; ++i)
            bindScore(insert, entries[from + i]);
        if (!insert.exec()) {
            insert.finish();
            return abandon(insert);
        }
        while (insert.next())
            stored.push_back({insert.value(0).toLongLong(), insert.value(1).toLongLong(), insert.value(2).toInt(),
                              insert.value(3).toLongLong()});
        insert.finish();
    }
    // One row per member may be updated by one statement: the best of the
    // batch, the first of equal scores, as one by one would leave it.
    std::map<qlonglong, StoredScore> bestOfBatch;
    for (const StoredScore& score : stored) {
        auto [at, fresh] = bestOfBatch.try_emplace(score.memberId, score);
        const StoredScore& kept = at->second;
        if (!fresh && (score.score > kept.score || (score.score == kept.score && score.id < kept.id)))
            at->second = score;
    }
    if (!bestOfBatch.empty()) {
        QSqlQuery& best = kept(bestScoreUpsert(static_cast<qsizetype>(bestOfBatch.size())));
        for (const auto& [member, score] : bestOfBatch)
            bindBest(best, score);
        const bool done = best.exec();
        best.finish();
        if (!done)
            return abandon(best);
    }
    return committed();
}

bool Store::addScores(const QList<ScoreEntry>& entries)
{
    if (kind == SqlDialect::Postgres)
        return addScoresTogether(entries);
    if (!db.transaction())
        return fail(db.lastError().text());
    QSqlQuery insert(db);
    insert.prepare(scoreInsert(1, QStringLiteral("id")));
    QSqlQuery best(db);
    best.prepare(bestScoreUpsert(1));
    for (const ScoreEntry& e : entries) {
        bindScore(insert, e);
        if (!insert.exec()) {
            insert.finish();
            return abandon(insert);
        }
        if (!insert.next()) {
            // The same form is stored already: nothing new, and no error.
            insert.finish();
            continue;
        }
        const qlonglong scoreId = insert.value(0).toLongLong();
        insert.finish();
        bindBest(best, {scoreId, e.memberId, e.score, e.registeredAt});
        if (!best.exec())
            return abandon(best);
        best.finish();
    }
    return committed();
}

} // namespace vk::portal
