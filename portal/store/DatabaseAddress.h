// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the portal keeps its data: an SQLite file, or a PostgreSQL server
// named by a database URL.

#include <QString>

#include <optional>

namespace vk::portal {

struct DatabaseAddress {
    enum class Kind { Sqlite, Postgres };
    Kind kind = Kind::Sqlite;
    QString sqlitePath; // for Sqlite
    // For Postgres; an empty host means libpq's default (its socket folder).
    QString host;
    int port = -1;
    QString user;
    QString password;
    QString databaseName;
    QString options; // extra libpq connection options, "key=value;key=value"

    // The address without its password, for messages and logs.
    QString describe() const;
};

// "postgresql://user:password@host:port/name?sslmode=require" (also
// "postgres://"); "?host=/run/postgresql" chooses a socket folder. Anything
// else, optionally after "sqlite:", is the path of an SQLite file. Nothing,
// with a reason in *error, for a URL that cannot be read.
std::optional<DatabaseAddress> parseDatabaseAddress(const QString& text, QString* error);

} // namespace vk::portal
