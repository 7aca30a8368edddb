// SPDX-License-Identifier: GPL-3.0-or-later
// The store's queries of uploaded recordings.

#include "portal/store/Store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace vk::portal {

QString runStateName(RunState state)
{
    switch (state) {
    case RunState::pending: return QStringLiteral("pending");
    case RunState::judging: return QStringLiteral("judging");
    case RunState::verified: return QStringLiteral("verified");
    case RunState::unverified: return QStringLiteral("unverified");
    }
    return QStringLiteral("pending");
}

RunState runStateNamed(const QString& name)
{
    for (RunState s : {RunState::judging, RunState::verified, RunState::unverified})
        if (name == runStateName(s))
            return s;
    return RunState::pending;
}

namespace {

// A null QString binds as SQL NULL, which the NOT NULL text columns refuse.
QString notNull(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

} // namespace

std::optional<std::int64_t> Store::registrationOf(std::int64_t memberId, std::int32_t score, std::int32_t gameTime)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT id FROM scores WHERE member_id = ? AND score = ? AND game_time = ?"
                                 " ORDER BY id DESC LIMIT 1"));
    query.addBindValue(static_cast<qlonglong>(memberId));
    query.addBindValue(score);
    query.addBindValue(gameTime);
    if (!firstRowOf(query))
        return std::nullopt;
    return query.value(0).toLongLong();
}

Store::RunAdded Store::addRun(const RunRecord& run, std::int64_t* id)
{
    {
        QSqlQuery taken(db);
        taken.prepare(QStringLiteral("SELECT id FROM runs WHERE score_id = ?"));
        taken.addBindValue(static_cast<qlonglong>(run.scoreId));
        if (!executed(taken))
            return RunAdded::failed;
        if (taken.next())
            return RunAdded::alreadyUploaded;
    }
    QSqlQuery query(db);
    const QString insert =
        QStringLiteral("INSERT INTO runs (score_id, member_id, demo_gzip, demo_hash, seed, state, uploaded_at)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?)");
    query.prepare(kind == SqlDialect::Postgres ? insert + QStringLiteral(" RETURNING id") : insert);
    query.addBindValue(static_cast<qlonglong>(run.scoreId));
    query.addBindValue(static_cast<qlonglong>(run.memberId));
    query.addBindValue(run.demoGzip);
    query.addBindValue(notNull(run.demoHash));
    query.addBindValue(static_cast<qlonglong>(run.seed));
    query.addBindValue(runStateName(RunState::pending));
    query.addBindValue(static_cast<qlonglong>(run.uploadedAt));
    if (!query.exec()) {
        // Another upload of the same registration got in between.
        if (registrationHasRun(run.scoreId))
            return RunAdded::alreadyUploaded;
        fail(query.lastError().text());
        return RunAdded::failed;
    }
    if (id) {
        if (kind == SqlDialect::Postgres && query.next())
            *id = query.value(0).toLongLong();
        else
            *id = query.lastInsertId().toLongLong();
    }
    return RunAdded::added;
}

bool Store::registrationHasRun(std::int64_t scoreId)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM runs WHERE score_id = ?"));
    query.addBindValue(static_cast<qlonglong>(scoreId));
    return query.exec() && query.next();
}

bool Store::claimRun(std::int64_t id, std::int64_t now)
{
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("UPDATE runs SET state = ?, claimed_at = ?, claims = claims + 1 WHERE id = ? AND state = ?"));
    query.addBindValue(runStateName(RunState::judging));
    query.addBindValue(static_cast<qlonglong>(now));
    query.addBindValue(static_cast<qlonglong>(id));
    query.addBindValue(runStateName(RunState::pending));
    return executed(query) && query.numRowsAffected() == 1;
}

bool Store::finishRun(std::int64_t id, bool verified, const QString& reason, int coreVersion, std::int64_t now)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE runs SET state = ?, reason = ?, core_version = ?, judged_at = ?"
                                 " WHERE id = ? AND state = ?"));
    query.addBindValue(runStateName(verified ? RunState::verified : RunState::unverified));
    query.addBindValue(notNull(reason));
    query.addBindValue(coreVersion);
    query.addBindValue(static_cast<qlonglong>(now));
    query.addBindValue(static_cast<qlonglong>(id));
    query.addBindValue(runStateName(RunState::judging));
    return executed(query) && query.numRowsAffected() == 1;
}

QList<std::int64_t> Store::runsToJudge(std::int64_t staleBefore, int limit)
{
    QSqlQuery stale(db);
    stale.prepare(QStringLiteral("UPDATE runs SET state = ? WHERE state = ? AND claimed_at < ?"));
    stale.addBindValue(runStateName(RunState::pending));
    stale.addBindValue(runStateName(RunState::judging));
    stale.addBindValue(static_cast<qlonglong>(staleBefore));
    // Those that stay claimed go back on a later pass.
    executed(stale);
    QList<std::int64_t> ids;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT id FROM runs WHERE state = ? ORDER BY id LIMIT ?"));
    query.addBindValue(runStateName(RunState::pending));
    query.addBindValue(limit);
    if (!executed(query))
        return ids;
    while (query.next())
        ids.append(query.value(0).toLongLong());
    return ids;
}

std::optional<RunRecord> Store::runById(std::int64_t id)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT r.id, r.score_id, r.member_id, r.demo_gzip, r.demo_hash, r.seed, r.state,"
                                 " r.reason, r.core_version, r.uploaded_at, s.score, s.game_time, r.claims"
                                 " FROM runs r JOIN scores s ON s.id = r.score_id WHERE r.id = ?"));
    query.addBindValue(static_cast<qlonglong>(id));
    if (!firstRowOf(query))
        return std::nullopt;
    RunRecord r;
    r.id = query.value(0).toLongLong();
    r.scoreId = query.value(1).toLongLong();
    r.memberId = query.value(2).toLongLong();
    r.demoGzip = query.value(3).toByteArray();
    r.demoHash = query.value(4).toString();
    r.seed = static_cast<std::uint32_t>(query.value(5).toLongLong());
    r.state = runStateNamed(query.value(6).toString());
    r.reason = query.value(7).toString();
    r.coreVersion = query.value(8).toInt();
    r.uploadedAt = query.value(9).toLongLong();
    r.claimedScore = query.value(10).toInt();
    r.claimedGameTime = query.value(11).toInt();
    r.claims = query.value(12).toInt();
    return r;
}

} // namespace vk::portal
