// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/store/Store.h"

#include "portal/auth/PasswordHash.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <map>

namespace vk::portal {

namespace {

QString nextConnectionName()
{
    static QAtomicInteger<int> counter;
    return QStringLiteral("vindelkast-portal-%1").arg(counter.fetchAndAddRelaxed(1));
}

// SQLite settings for a store that must not lose what it has answered for:
// WAL lets readers run beside the writer, FULL makes every commit durable
// before the answer goes out.
const QStringList sqlitePragmas{QStringLiteral("PRAGMA journal_mode = WAL"),
                                QStringLiteral("PRAGMA synchronous = FULL"),
                                QStringLiteral("PRAGMA foreign_keys = ON")};

constexpr int sqliteBusyMilliseconds = 5000;

Member memberFrom(const QSqlQuery& query)
{
    Member member;
    member.id = query.value(0).toLongLong();
    member.email = query.value(1).toString();
    member.displayName = query.value(2).toString();
    member.passwordHash = query.value(3).toString();
    member.createdAt = query.value(4).toLongLong();
    return member;
}

TableRow rowFrom(const QSqlQuery& query)
{
    TableRow row;
    row.memberId = query.value(0).toLongLong();
    row.displayName = query.value(1).toString();
    row.score = query.value(2).toInt();
    row.gameTime = query.value(3).toInt();
    row.registeredAt = query.value(4).toLongLong();
    row.verifiedRun = query.value(5).toLongLong();
    return row;
}

const QString memberColumns = QStringLiteral("id, email, display_name, password_hash, created_at");

} // namespace

QString emailKey(const QString& email) { return email.trimmed().toCaseFolded(); }

QString displayNameKey(const QString& name) { return name.simplified().toCaseFolded(); }

Store::Store(QSqlDatabase database, SqlDialect dialect) : db(std::move(database)), kind(dialect) {}

Store::~Store()
{
    keptQueries.clear();
    const QString name = db.connectionName();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

std::unique_ptr<Store> Store::open(const DatabaseAddress& address, QString* error,
                                   const std::vector<Migration>& migrations)
{
    const QString name = nextConnectionName();
    const bool sqlite = address.kind == DatabaseAddress::Kind::Sqlite;
    const QString driver = sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        *error = QStringLiteral("Qt's %1 driver is not installed (Debian: %2)")
                     .arg(driver, sqlite ? QStringLiteral("libqt6sql6-sqlite") : QStringLiteral("libqt6sql6-psql"));
        return nullptr;
    }
    std::unique_ptr<Store> store(
        new Store(QSqlDatabase::addDatabase(driver, name), sqlite ? SqlDialect::Sqlite : SqlDialect::Postgres));
    QSqlDatabase& db = store->db;
    bool created = false;
    if (sqlite) {
        const QFileInfo file(address.sqlitePath);
        if (!QDir().mkpath(file.absolutePath())) {
            *error = QStringLiteral("cannot make the folder %1").arg(file.absolutePath());
            return nullptr;
        }
        created = !file.exists();
        db.setDatabaseName(address.sqlitePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(sqliteBusyMilliseconds));
    } else {
        db.setHostName(address.host);
        if (address.port > 0)
            db.setPort(address.port);
        db.setUserName(address.user);
        db.setPassword(address.password);
        db.setDatabaseName(address.databaseName);
        db.setConnectOptions(address.options);
    }
    if (!db.open()) {
        *error = QStringLiteral("cannot open the %1: %2").arg(address.describe(), db.lastError().text());
        return nullptr;
    }
    if (sqlite) {
        // The file holds password hashes and e-mail addresses; SQLite gives
        // its journal files the same permissions.
        if (created)
            QFile::setPermissions(address.sqlitePath, QFile::ReadOwner | QFile::WriteOwner);
        for (const QString& pragma : sqlitePragmas) {
            QSqlQuery query(db);
            if (!query.exec(pragma)) {
                *error = QStringLiteral("%1 failed: %2").arg(pragma, query.lastError().text());
                return nullptr;
            }
        }
    }
    if (!migrate(db, store->kind, migrations, error))
        return nullptr;
    return store;
}

bool Store::fail(const QString& text)
{
    error = text;
    return false;
}

bool Store::firstRowOf(QSqlQuery& query)
{
    if (!query.exec())
        return fail(query.lastError().text());
    return query.next();
}

QSqlQuery& Store::kept(const QString& sql)
{
    auto& slot = keptQueries[sql];
    if (!slot) {
        slot = std::make_unique<QSqlQuery>(db);
        slot->setForwardOnly(true);
        slot->prepare(sql);
    }
    return *slot;
}

std::optional<Member> Store::memberByEmail(const QString& email)
{
    // Asked on every score post.
    QSqlQuery& query = kept(QStringLiteral("SELECT %1 FROM members WHERE email_key = ?").arg(memberColumns));
    query.addBindValue(emailKey(email));
    if (!query.exec()) {
        fail(query.lastError().text());
        query.finish();
        return std::nullopt;
    }
    std::optional<Member> member;
    if (query.next())
        member = memberFrom(query);
    query.finish();
    return member;
}

std::optional<Member> Store::memberById(std::int64_t id)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT %1 FROM members WHERE id = ?").arg(memberColumns));
    query.addBindValue(static_cast<qlonglong>(id));
    if (!firstRowOf(query))
        return std::nullopt;
    return memberFrom(query);
}

Store::AddResult Store::addMember(const QString& email, const QString& displayName, const QString& passwordHash,
                                  std::int64_t now, std::int64_t* id)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO members (email, email_key, display_name, display_key, password_hash,"
                                 " created_at) VALUES (?, ?, ?, ?, ?, ?) RETURNING id"));
    query.addBindValue(email.trimmed());
    query.addBindValue(emailKey(email));
    query.addBindValue(displayName.simplified());
    query.addBindValue(displayNameKey(displayName));
    query.addBindValue(passwordHash);
    query.addBindValue(static_cast<qlonglong>(now));
    if (query.exec() && query.next()) {
        if (id != nullptr)
            *id = query.value(0).toLongLong();
        return AddResult::Added;
    }
    fail(query.lastError().text());
    query.finish();
    // Whichever unique key it was; another portal on the same database may
    // have taken it between our look and our insert.
    if (memberByEmail(email))
        return AddResult::EmailTaken;
    return displayNameTaken(displayName) ? AddResult::NameTaken : AddResult::Failed;
}

bool Store::displayNameTaken(const QString& displayName)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM members WHERE display_key = ?"));
    query.addBindValue(displayNameKey(displayName));
    return query.exec() && query.next();
}

bool Store::setPasswordHash(std::int64_t memberId, const QString& passwordHash)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE members SET password_hash = ? WHERE id = ?"));
    query.addBindValue(passwordHash);
    query.addBindValue(static_cast<qlonglong>(memberId));
    if (!query.exec())
        return fail(query.lastError().text());
    return query.numRowsAffected() == 1;
}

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

// Rows per statement: far below PostgreSQL's 65 535 parameters.
constexpr qsizetype rowsPerStatement = 500;

struct StoredScore {
    qlonglong id = 0;
    qlonglong memberId = 0;
    int score = 0;
    qlonglong registeredAt = 0;
};

} // namespace

bool Store::addScoresTogether(const QList<ScoreEntry>& entries)
{
    // A network round trip per statement is what a batch costs on a
    // server: one statement for all the scores, one for all the best
    // scores, one commit.
    if (!db.transaction())
        return fail(db.lastError().text());
    const auto abandon = [this](const QSqlQuery& query) {
        fail(query.lastError().text());
        db.rollback();
        return false;
    };
    std::vector<StoredScore> stored;
    for (qsizetype from = 0; from < entries.size(); from += rowsPerStatement) {
        const qsizetype count = std::min(rowsPerStatement, entries.size() - from);
        QStringList rows;
        for (qsizetype i = 0; i < count; ++i)
            rows.append(scoreValues);
        // Kept per batch size: at most one statement for each size.
        QSqlQuery& insert = kept(scoreColumns + rows.join(QLatin1Char(',')) +
                                 QStringLiteral(" ON CONFLICT (form_digest) DO NOTHING"
                                                " RETURNING id, member_id, score, registered_at"));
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
        QStringList rows;
        for (std::size_t i = 0; i < bestOfBatch.size(); ++i)
            rows.append(QStringLiteral("(?, ?, ?, ?)"));
        QSqlQuery& best =
            kept(QStringLiteral("INSERT INTO best_scores (member_id, score_id, score, registered_at) VALUES ") +
                 rows.join(QLatin1Char(',')) +
                 QStringLiteral(" ON CONFLICT (member_id) DO UPDATE SET score_id = excluded.score_id,"
                                " score = excluded.score, registered_at = excluded.registered_at"
                                " WHERE excluded.score > best_scores.score"));
        for (const auto& [member, score] : bestOfBatch) {
            best.addBindValue(member);
            best.addBindValue(score.id);
            best.addBindValue(score.score);
            best.addBindValue(score.registeredAt);
        }
        const bool done = best.exec();
        best.finish();
        if (!done)
            return abandon(best);
    }
    if (!db.commit()) {
        fail(db.lastError().text());
        db.rollback();
        return false;
    }
    return true;
}

bool Store::addScores(const QList<ScoreEntry>& entries)
{
    if (kind == SqlDialect::Postgres)
        return addScoresTogether(entries);
    if (!db.transaction())
        return fail(db.lastError().text());
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "INSERT INTO scores (member_id, user_name, game_number, score, game_time, lifetime_play_time, speed_count,"
        " processor_name, checksum, file_length, score_and_user_name, length_plus_score, registered_at,"
        " client_address, form_digest) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (form_digest) DO NOTHING RETURNING id"));
    // An equal score does not replace the best: the first to reach it keeps
    // its place.
    QSqlQuery best(db);
    best.prepare(
        QStringLiteral("INSERT INTO best_scores (member_id, score_id, score, registered_at) VALUES (?, ?, ?, ?)"
                       " ON CONFLICT (member_id) DO UPDATE SET score_id = excluded.score_id, score = excluded.score,"
                       " registered_at = excluded.registered_at WHERE excluded.score > best_scores.score"));
    for (const ScoreEntry& e : entries) {
        bindScore(insert, e);
        if (!insert.exec()) {
            fail(insert.lastError().text());
            insert.finish();
            db.rollback();
            return false;
        }
        if (!insert.next()) {
            // The same form is stored already: nothing new, and no error.
            insert.finish();
            continue;
        }
        const qlonglong scoreId = insert.value(0).toLongLong();
        insert.finish();
        best.addBindValue(static_cast<qlonglong>(e.memberId));
        best.addBindValue(scoreId);
        best.addBindValue(e.score);
        best.addBindValue(static_cast<qlonglong>(e.registeredAt));
        if (!best.exec()) {
            fail(best.lastError().text());
            db.rollback();
            return false;
        }
        best.finish();
    }
    if (!db.commit()) {
        fail(db.lastError().text());
        db.rollback();
        return false;
    }
    return true;
}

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
    if (!query.exec()) {
        fail(query.lastError().text());
        return events;
    }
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
        if (!sweep.exec())
            fail(sweep.lastError().text());
    }
    QSqlQuery& insert = kept(QStringLiteral("INSERT INTO rate_events (kind, event_key, at) VALUES (?, ?, ?)"));
    insert.addBindValue(QString::fromStdString(eventKind));
    insert.addBindValue(QString::fromStdString(key));
    insert.addBindValue(static_cast<qlonglong>(at));
    if (!insert.exec())
        fail(insert.lastError().text());
    insert.finish();
}

void Store::removeRateEvents(const std::string& eventKind, const std::string& key)
{
    QSqlQuery remove(db);
    remove.prepare(QStringLiteral("DELETE FROM rate_events WHERE kind = ? AND event_key = ?"));
    remove.addBindValue(QString::fromStdString(eventKind));
    remove.addBindValue(QString::fromStdString(key));
    if (!remove.exec())
        fail(remove.lastError().text());
}

std::vector<SharedRateEvents::Keyed>
Store::rateEventsOfKeys(const std::vector<std::pair<std::string, std::string>>& keys, std::int64_t since)
{
    std::vector<Keyed> events;
    if (keys.empty())
        return events;
    QStringList pairs;
    for (std::size_t i = 0; i < keys.size(); ++i)
        pairs.append(QStringLiteral("(kind = ? AND event_key = ?)"));
    QSqlQuery& query = kept(QStringLiteral("SELECT kind, event_key, at FROM rate_events WHERE at >= ? AND (") +
                            pairs.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    query.addBindValue(static_cast<qlonglong>(since));
    for (const auto& [eventKind, key] : keys) {
        query.addBindValue(QString::fromStdString(eventKind));
        query.addBindValue(QString::fromStdString(key));
    }
    if (query.exec()) {
        while (query.next())
            events.push_back({query.value(0).toString().toStdString(), query.value(1).toString().toStdString(),
                              query.value(2).toLongLong()});
    } else {
        fail(query.lastError().text());
    }
    query.finish();
    return events;
}

bool Store::answers()
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT 1")) || !query.next())
        return fail(query.lastError().text());
    return true;
}

QList<TableRow> Store::bestScores(int limit, bool verifiedOnly)
{
    // The best scores' table is kept for all scores; the best verified one
    // of a member is the one no other verified score of theirs beats.
    const QString all =
        QStringLiteral("SELECT b.member_id, m.display_name, s.score, s.game_time, s.registered_at, COALESCE(r.id, 0)"
                       " FROM best_scores b JOIN scores s ON s.id = b.score_id JOIN members m ON m.id = b.member_id"
                       " LEFT JOIN runs r ON r.score_id = b.score_id AND r.state = 'verified'"
                       " ORDER BY b.score DESC, b.registered_at ASC, b.member_id ASC LIMIT ?");
    const QString verified = QStringLiteral(
        "SELECT s.member_id, m.display_name, s.score, s.game_time, s.registered_at, r.id"
        " FROM runs r JOIN scores s ON s.id = r.score_id JOIN members m ON m.id = s.member_id"
        " WHERE r.state = 'verified' AND NOT EXISTS (SELECT 1 FROM runs r2 JOIN scores s2 ON s2.id = r2.score_id"
        "  WHERE r2.state = 'verified' AND s2.member_id = s.member_id"
        "  AND (s2.score > s.score OR (s2.score = s.score AND s2.id < s.id)))"
        " ORDER BY s.score DESC, s.registered_at ASC, s.member_id ASC LIMIT ?");
    QList<TableRow> rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(verifiedOnly ? verified : all);
    query.addBindValue(limit);
    if (!query.exec()) {
        fail(query.lastError().text());
        return rows;
    }
    while (query.next())
        rows.append(rowFrom(query));
    return rows;
}

QList<TableRow> Store::newestScores(int limit, bool verifiedOnly)
{
    QList<TableRow> rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT s.member_id, m.display_name, s.score, s.game_time, s.registered_at,"
                                 " COALESCE(r.id, 0)"
                                 " FROM scores s JOIN members m ON m.id = s.member_id"
                                 " LEFT JOIN runs r ON r.score_id = s.id AND r.state = 'verified'%1"
                                 " ORDER BY s.id DESC LIMIT ?")
                      .arg(verifiedOnly ? QStringLiteral(" WHERE r.id IS NOT NULL") : QString()));
    query.addBindValue(limit);
    if (!query.exec()) {
        fail(query.lastError().text());
        return rows;
    }
    while (query.next())
        rows.append(rowFrom(query));
    return rows;
}

std::optional<TableRow> Store::bestScoreOf(std::int64_t memberId)
{
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("SELECT b.member_id, m.display_name, s.score, s.game_time, s.registered_at, COALESCE(r.id, 0)"
                       " FROM best_scores b JOIN scores s ON s.id = b.score_id JOIN members m ON m.id = b.member_id"
                       " LEFT JOIN runs r ON r.score_id = b.score_id AND r.state = 'verified'"
                       " WHERE b.member_id = ?"));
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
    ScoreEntry e;
    e.memberId = query.value(0).toLongLong();
    e.userName = query.value(1).toString();
    e.gameNumber = query.value(2).toInt();
    e.score = query.value(3).toInt();
    e.gameTime = query.value(4).toInt();
    e.lifetimePlayTime = query.value(5).toInt();
    e.speedCount = query.value(6).toInt();
    e.processorName = query.value(7).toString();
    e.checksum = static_cast<std::uint32_t>(query.value(8).toLongLong());
    e.fileLength = static_cast<std::uint32_t>(query.value(9).toLongLong());
    e.scoreAndUserName = query.value(10).toString();
    e.lengthPlusScore = query.value(11).toInt();
    e.registeredAt = query.value(12).toLongLong();
    e.clientAddress = query.value(13).toString();
    return e;
}

bool Store::addPasswordReset(const QString& tokenHash, std::int64_t memberId, std::int64_t expiresAt)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO password_resets (token_hash, member_id, expires_at) VALUES (?, ?, ?)"));
    query.addBindValue(tokenHash);
    query.addBindValue(static_cast<qlonglong>(memberId));
    query.addBindValue(static_cast<qlonglong>(expiresAt));
    if (!query.exec())
        return fail(query.lastError().text());
    return true;
}

bool Store::passwordResetValid(const QString& tokenHash, std::int64_t now)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM password_resets WHERE token_hash = ? AND expires_at > ?"));
    query.addBindValue(tokenHash);
    query.addBindValue(static_cast<qlonglong>(now));
    return query.exec() && query.next();
}

std::optional<std::int64_t> Store::resetPassword(const QString& tokenHash, const QString& passwordHash,
                                                 std::int64_t now)
{
    if (!db.transaction()) {
        fail(db.lastError().text());
        return std::nullopt;
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT member_id FROM password_resets WHERE token_hash = ? AND expires_at > ?"));
    query.addBindValue(tokenHash);
    query.addBindValue(static_cast<qlonglong>(now));
    if (!query.exec() || !query.next()) {
        db.rollback();
        return std::nullopt;
    }
    const std::int64_t memberId = query.value(0).toLongLong();
    query.finish();
    QSqlQuery used(db);
    used.prepare(QStringLiteral("DELETE FROM password_resets WHERE member_id = ? OR expires_at <= ?"));
    used.addBindValue(static_cast<qlonglong>(memberId));
    used.addBindValue(static_cast<qlonglong>(now));
    QSqlQuery set(db);
    set.prepare(QStringLiteral("UPDATE members SET password_hash = ? WHERE id = ?"));
    set.addBindValue(passwordHash);
    set.addBindValue(static_cast<qlonglong>(memberId));
    // The token's removal and the new password are committed together, so
    // that two requests with one token cannot both set a password.
    if (!used.exec() || used.numRowsAffected() < 1 || !set.exec() || !db.commit()) {
        fail(used.lastError().isValid()      ? used.lastError().text()
                 : set.lastError().isValid() ? set.lastError().text()
                                             : db.lastError().text());
        db.rollback();
        return std::nullopt;
    }
    return memberId;
}

} // namespace vk::portal
