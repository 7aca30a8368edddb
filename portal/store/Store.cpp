// SPDX-License-Identifier: GPL-3.0-or-later
// The store's connection: opening the database, and what every query of
// the store shares.

#include "portal/store/Store.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace vk::portal {

namespace {

// Opens the database and gives the store's other methods their common steps for running,
// committing and giving up. Store::open picks the driver, configures and opens the connection,
// applies the SQLite settings and migrates the schema, and hands the store out only when all of
// that has worked. Later failures pass through fail, which keeps the text and returns false so
// that a caller can return its result directly. Inside a transaction, committed and abandon also
// roll back on failure, so the connection is ready for the next one.
QString nextConnectionName()
{
    // Qt looks connections up by name, and adding a name already in use replaces the earlier
    // connection, so each store takes a fresh number.
    static QAtomicInteger<int> counter;
    return QStringLiteral("vindelkast-portal-%1").arg(counter.fetchAndAddRelaxed(1));
}

// SQLite settings for a store that must not lose what it has answered for:
// WAL lets readers run beside the writer, FULL makes every commit durable
// before the answer goes out.
const QStringList sqlitePragmas{QStringLiteral("PRAGMA journal_mode = WAL"),
                                QStringLiteral("PRAGMA synchronous = FULL"),
                                QStringLiteral("PRAGMA foreign_keys = ON")};

// How long SQLite retries a locked database before a statement fails as busy.
constexpr int sqliteBusyMilliseconds = 5000;

} // namespace

Store::Store(QSqlDatabase database, SqlDialect dialect) : db(std::move(database)), kind(dialect) {}

Store::~Store()
{
    // The order matters: prepared queries must go before their connection closes, and the db
    // handle must be let go before removeDatabase, which expects no users of the connection to
    // remain. The name is read first because the empty handle no longer has it.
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
    // From here on the store owns the connection, so each early return below closes and
    // unregisters it through the destructor.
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
        // Has to be asked before db.open(), which creates a missing file; afterwards a new file
        // could not be told from an old one.
        created = !file.exists();
        db.setDatabaseName(address.sqlitePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(sqliteBusyMilliseconds));
    } else {
        db.setHostName(address.host);
        // A port of 0 or less leaves the choice to the driver's default.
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
        // Run at every opening, not just for a new file: synchronous and foreign_keys hold only
        // for the connection that sets them.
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

bool Store::executed(QSqlQuery& query)
{
    if (!query.exec())
        return fail(query.lastError().text());
    return true;
}

bool Store::firstRowOf(QSqlQuery& query) { return executed(query) && query.next(); }

bool Store::committed()
{
    if (db.commit())
        return true;
    // The reason is read before the rollback, which may set an error of its own on the connection.
    fail(db.lastError().text());
    db.rollback();
    return false;
}

bool Store::abandon(const QSqlQuery& query)
{
    fail(query.lastError().text());
    db.rollback();
    return false;
}

QSqlQuery& Store::kept(const QString& sql)
{
    // The whole SQL text is the key, so statements that differ only in their number of rows are
    // kept separately. The returned reference stays valid as more are added, since each query has
    // its own allocation.
    auto& slot = keptQueries[sql];
    if (!slot) {
        slot = std::make_unique<QSqlQuery>(db);
        slot->setForwardOnly(true);
        slot->prepare(sql);
    }
    return *slot;
}

bool Store::answers()
{
    // Makes a real round trip, because an open handle alone does not show that a server is still
    // there.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT 1")) || !query.next())
        return fail(query.lastError().text());
    return true;
}

} // namespace vk::portal
