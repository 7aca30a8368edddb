// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/store/Migrations.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace vk::portal {

namespace {

const QString versionTable = QStringLiteral("schema_migrations");

QString forDialect(QString statement, SqlDialect dialect)
{
    const bool sqlite = dialect == SqlDialect::Sqlite;
    statement.replace(QLatin1String("{id}"),
                      sqlite ? QLatin1String("INTEGER PRIMARY KEY AUTOINCREMENT")
                             : QLatin1String("BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY"));
    return statement.replace(QLatin1String("{bytes}"), sqlite ? QLatin1String("BLOB") : QLatin1String("BYTEA"));
}

bool run(QSqlDatabase& database, const QString& statement, QString* error)
{
    QSqlQuery query(database);
    if (query.exec(statement))
        return true;
    *error = query.lastError().text();
    return false;
}

} // namespace

const std::vector<Migration>& portalMigrations()
{
    static const std::vector<Migration> migrations{
        {1,
         QStringLiteral("members, scores with every field of the form, best score per member, password resets"),
         {
             // email_key and display_key are the case-folded forms that must
             // be unique: "Anna@Example.se" and "anna@example.se" are one member.
             QStringLiteral("CREATE TABLE members ("
                            " id {id},"
                            " email TEXT NOT NULL,"
                            " email_key TEXT NOT NULL UNIQUE,"
                            " display_name TEXT NOT NULL,"
                            " display_key TEXT NOT NULL UNIQUE,"
                            " password_hash TEXT NOT NULL,"
                            " created_at BIGINT NOT NULL)"),
             QStringLiteral("CREATE TABLE scores ("
                            " id {id},"
                            " member_id BIGINT NOT NULL REFERENCES members(id),"
                            " user_name TEXT NOT NULL,"
                            " game_number INTEGER NOT NULL,"
                            " score INTEGER NOT NULL,"
                            " game_time INTEGER NOT NULL,"
                            " lifetime_play_time INTEGER NOT NULL,"
                            " speed_count INTEGER NOT NULL,"
                            " processor_name TEXT NOT NULL,"
                            " checksum BIGINT NOT NULL,"
                            " file_length BIGINT NOT NULL,"
                            " score_and_user_name TEXT NOT NULL,"
                            " length_plus_score INTEGER NOT NULL,"
                            " registered_at BIGINT NOT NULL,"
                            " client_address TEXT NOT NULL)"),
             QStringLiteral("CREATE INDEX scores_by_member ON scores (member_id)"),
             // Kept in step with scores in the same transaction, so that the
             // table of best scores is one indexed read however many scores
             // there are.
             QStringLiteral("CREATE TABLE best_scores ("
                            " member_id BIGINT PRIMARY KEY REFERENCES members(id),"
                            " score_id BIGINT NOT NULL REFERENCES scores(id),"
                            " score INTEGER NOT NULL,"
                            " registered_at BIGINT NOT NULL)"),
             QStringLiteral("CREATE INDEX best_scores_by_rank ON best_scores (score DESC, registered_at)"),
             // Only a hash of each reset token is kept: the database alone
             // does not let anyone reset a password.
             QStringLiteral("CREATE TABLE password_resets ("
                            " token_hash TEXT PRIMARY KEY,"
                            " member_id BIGINT NOT NULL REFERENCES members(id),"
                            " expires_at BIGINT NOT NULL)"),
             QStringLiteral("CREATE INDEX password_resets_by_member ON password_resets (member_id)"),
         }},
        {2,
         QStringLiteral("a digest of each registered form, so that the same form sent again is not stored twice"),
         {
             // Scores stored before this step have none: NULL never collides
             // in a unique index, so they stay as they are.
             QStringLiteral("ALTER TABLE scores ADD COLUMN form_digest TEXT"),
             QStringLiteral("CREATE UNIQUE INDEX scores_by_form_digest ON scores (form_digest)"),
         }},
        {3,
         QStringLiteral("rate-limited events, for portal processes that share one database"),
         {
             QStringLiteral("CREATE TABLE rate_events ("
                            " kind TEXT NOT NULL,"
                            " event_key TEXT NOT NULL,"
                            " at BIGINT NOT NULL)"),
             QStringLiteral("CREATE INDEX rate_events_by_key ON rate_events (kind, event_key, at)"),
             QStringLiteral("CREATE INDEX rate_events_by_age ON rate_events (at)"),
         }},
        {4,
         QStringLiteral("uploaded recordings of registered games, and the verdict of their replay"),
         {
             // One recording per registration. state runs pending -> judging
             // -> verified or unverified; a process takes a run for judging
             // with a conditional update, so that two never judge one run.
             // core_version names the rules' code that judged it: a verdict
             // stays as it was given when those rules change.
             QStringLiteral("CREATE TABLE runs ("
                            " id {id},"
                            " score_id BIGINT NOT NULL UNIQUE REFERENCES scores(id),"
                            " member_id BIGINT NOT NULL REFERENCES members(id),"
                            " demo_gzip {bytes} NOT NULL,"
                            " demo_hash TEXT NOT NULL,"
                            " seed BIGINT NOT NULL,"
                            " state TEXT NOT NULL,"
                            " reason TEXT NOT NULL DEFAULT '',"
                            " core_version INTEGER NOT NULL DEFAULT 0,"
                            " uploaded_at BIGINT NOT NULL,"
                            " claimed_at BIGINT NOT NULL DEFAULT 0,"
                            " judged_at BIGINT NOT NULL DEFAULT 0)"),
             QStringLiteral("CREATE INDEX runs_by_state ON runs (state, claimed_at)"),
         }},
        {5,
         QStringLiteral("how many times each run was taken for judging"),
         {
             // Once for a run judged as it should be; more only when a
             // process died with it and another took it up again.
             QStringLiteral("ALTER TABLE runs ADD COLUMN claims INTEGER NOT NULL DEFAULT 0"),
         }},
    };
    return migrations;
}

int schemaVersion(QSqlDatabase& database, QString* error)
{
    if (!database.tables().contains(versionTable))
        return 0;
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("SELECT MAX(version) FROM ") + versionTable) || !query.next()) {
        *error = query.lastError().text();
        return -1;
    }
    return query.value(0).toInt();
}

bool migrate(QSqlDatabase& database, SqlDialect dialect, const std::vector<Migration>& migrations, QString* error)
{
    if (!database.tables().contains(versionTable) &&
        !run(database,
             QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (version INTEGER PRIMARY KEY, description TEXT NOT NULL,"
                            " applied_at BIGINT NOT NULL)")
                 .arg(versionTable),
             error))
        return false;
    const int latest = migrations.empty() ? 0 : migrations.back().version;
    for (const Migration& step : migrations) {
        if (!database.transaction()) {
            *error = database.lastError().text();
            return false;
        }
        // Two portals starting on one PostgreSQL database at once take turns
        // here; SQLite serialises writers itself.
        if (dialect == SqlDialect::Postgres &&
            !run(database, QStringLiteral("SELECT pg_advisory_xact_lock(447447)"), error)) {
            database.rollback();
            return false;
        }
        const int current = schemaVersion(database, error);
        if (current < 0) {
            database.rollback();
            return false;
        }
        if (current > latest) {
            database.rollback();
            *error = QStringLiteral("the database has schema version %1, newer than this portal's %2: "
                                    "run the newer portal, or restore a backup")
                         .arg(current)
                         .arg(latest);
            return false;
        }
        if (current >= step.version) {
            database.rollback();
            continue;
        }
        for (const QString& statement : step.statements) {
            if (!run(database, forDialect(statement, dialect), error)) {
                database.rollback();
                *error = QStringLiteral("schema step %1 failed: %2").arg(step.version).arg(*error);
                return false;
            }
        }
        QSqlQuery record(database);
        record.prepare(
            QStringLiteral("INSERT INTO %1 (version, description, applied_at) VALUES (?, ?, ?)").arg(versionTable));
        record.addBindValue(step.version);
        record.addBindValue(step.description);
        record.addBindValue(QDateTime::currentMSecsSinceEpoch());
        if (!record.exec() || !database.commit()) {
            *error = record.lastError().isValid() ? record.lastError().text() : database.lastError().text();
            database.rollback();
            return false;
        }
    }
    if (!migrations.empty())
        return true;
    const int current = schemaVersion(database, error);
    return current >= 0;
}

} // namespace vk::portal
