// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A throw-away PostgreSQL server for tests and benchmarks: initdb and pg_ctl
// in a scratch folder, listening on a free loopback port, stopped again at
// the end. PostgreSQL refuses to run as root, so under root it runs as
// "nobody".

#include "portal/store/DatabaseAddress.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace vk::portal::testing {

class PostgresServer {
public:
    // durable: keep fsync on (benchmarks); tests turn it off for speed.
    explicit PostgresServer(bool durable = false);
    ~PostgresServer();

    // Empty when it runs; otherwise why it does not (no PostgreSQL installed,
    // initdb failed, ...).
    QString problem() const { return failure; }

    // A fresh, empty database on the server.
    DatabaseAddress newDatabase();

private:
    bool run(const QString& program, const QStringList& arguments, int timeoutMilliseconds);

    QTemporaryDir folder;
    QString binaries;
    QString failure;
    int port = 0;
    int databases = 0;
    bool started = false;
    bool asNobody = false;
};

} // namespace vk::portal::testing
