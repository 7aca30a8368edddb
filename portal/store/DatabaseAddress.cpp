// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/store/DatabaseAddress.h"

#include <QUrl>
#include <QUrlQuery>

namespace vk::portal {

namespace {

// The libpq options that a URL may set besides host, port, user and name.
const QStringList passedOptions{"sslmode",          "sslrootcert",         "sslcert", "sslkey", "connect_timeout",
                                "application_name", "target_session_attrs"};

} // namespace

// Leaves out the password and the options. Host db, port 5432, name vk and user anna give:
// PostgreSQL database "vk" on db:5432 as anna.
QString DatabaseAddress::describe() const
{
    if (kind == Kind::Sqlite)
        return QStringLiteral("SQLite file %1").arg(sqlitePath);
    QString where = host.isEmpty() ? QStringLiteral("the local socket") : host;
    if (port > 0)
        where += QStringLiteral(":%1").arg(port);
    // One call with all three texts, so a "%2" inside a database name is not taken for a
    // placeholder.
    return QStringLiteral("PostgreSQL database \"%1\" on %2%3")
        .arg(databaseName, where, user.isEmpty() ? QString() : QStringLiteral(" as %1").arg(user));
}

// Text without a PostgreSQL scheme is taken as an SQLite path. The error is written without a null
// check, and only when nothing is returned.
std::optional<DatabaseAddress> parseDatabaseAddress(const QString& text, QString* error)
{
    DatabaseAddress address;
    if (!text.startsWith(QLatin1String("postgresql://")) && !text.startsWith(QLatin1String("postgres://"))) {
        address.kind = DatabaseAddress::Kind::Sqlite;
        address.sqlitePath = text.startsWith(QLatin1String("sqlite:")) ? text.mid(7) : text;
        if (address.sqlitePath.isEmpty()) {
            *error = QStringLiteral("the SQLite file has no name");
            return std::nullopt;
        }
        return address;
    }
    // Strict mode refuses a malformed URL, where Qt's tolerant default would try to repair it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        *error = QStringLiteral("the database URL cannot be read: %1").arg(url.errorString());
        return std::nullopt;
    }
    address.kind = DatabaseAddress::Kind::Postgres;
    address.host = url.host();
    // -1 stands for no port given, which describe leaves out.
    address.port = url.port(-1);
    address.user = url.userName(QUrl::FullyDecoded);
    address.password = url.password(QUrl::FullyDecoded);
    // Drops the leading slash: "/vk" gives "vk". The path is decoded first, so an encoded slash in
    // the name is refused as well.
    address.databaseName = url.path(QUrl::FullyDecoded).mid(1);
    if (address.databaseName.isEmpty() || address.databaseName.contains(QLatin1Char('/'))) {
        *error = QStringLiteral("the database URL names no database (postgresql://host/NAME)");
        return std::nullopt;
    }
    const QUrlQuery query(url);
    QStringList options;
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host")) {
            address.host = value;
        } else if (passedOptions.contains(key)) {
            // libpq reads "key=value" pairs split at ";" here: a value that
            // holds either would smuggle in another option.
            if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('='))) {
                *error = QStringLiteral("the database option %1 has a value that cannot be passed on").arg(key);
                return std::nullopt;
            }
            options << key + QLatin1Char('=') + value;
        } else {
            *error = QStringLiteral("unknown database option \"%1\"").arg(key);
            return std::nullopt;
        }
    }
    // Gives for example "sslmode=require;connect_timeout=5", in the order of the URL, or empty
    // text without options.
    address.options = options.join(QLatin1Char(';'));
    return address;
}

} // namespace vk::portal
