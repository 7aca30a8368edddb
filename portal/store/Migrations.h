// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The schema, as a numbered list of steps. A database remembers which steps
// it has had; opening it applies the missing ones in order, each in its own
// transaction, and refuses a database that a newer portal has changed.

#include <QString>
#include <QStringList>

#include <vector>

class QSqlDatabase;

namespace vk::portal {

enum class SqlDialect { Sqlite, Postgres };

struct Migration {
    int version = 0;
    QString description;
    // Statements with "{id}" for the dialect's auto-numbered primary key.
    QStringList statements;
};

// The portal's own schema, oldest step first.
const std::vector<Migration>& portalMigrations();

// 0 for a database that has no schema yet.
int schemaVersion(QSqlDatabase& database, QString* error);

// Brings the database to the last step of `migrations`. False, with the
// reason, when a step fails (that step leaves nothing behind) or the database
// is already past the last step.
bool migrate(QSqlDatabase& database, SqlDialect dialect, const std::vector<Migration>& migrations, QString* error);

} // namespace vk::portal
