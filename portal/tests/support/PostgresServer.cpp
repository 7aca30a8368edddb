// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/tests/support/PostgresServer.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>

#include <pwd.h>
#include <unistd.h>

namespace vk::portal::testing {

namespace {

// Builds a PostgreSQL cluster in a scratch folder, starts it, and hands out numbered databases on
// it. The constructor works in a fixed order: find the binaries, settle which user runs them, pick
// a port, run initdb, then start the server. Each failing step leaves its reason in failure and
// returns early, so started stays false and the destructor has nothing to stop.
const char* const superUser = "portal_test";

QString findBinaries()
{
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    // Reversed name order tries 16 before 15; a version folder lacking either program is passed
    // over.
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString& version : found) {
        const QString bin = versions.filePath(version + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}

int freePort()
{
    QTcpServer probe;
    // Port 0 lets the system choose. The probe closes on return, which frees the number for the
    // server.
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

bool PostgresServer::run(const QString& program, const QStringList& arguments, int timeoutMilliseconds)
{
    QProcess process;
    // Error output is merged in so that the failure text below includes it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (asNobody)
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), program} +
                          arguments);
    else
        process.start(program, arguments);
    if (!process.waitForFinished(timeoutMilliseconds) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        // Only the last 2000 characters are kept, as the reason for a failure usually stands at
        // the end.
        failure = QStringLiteral("%1 failed: %2")
                      .arg(QFileInfo(program).fileName(), QString::fromLocal8Bit(process.readAll()).right(2000));
        return false;
    }
    return true;
}

PostgresServer::PostgresServer(bool durable)
{
    binaries = findBinaries();
    if (binaries.isEmpty()) {
        failure = QStringLiteral("PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb)");
        return;
    }
    if (!folder.isValid()) {
        failure = QStringLiteral("no scratch folder");
        return;
    }
    // This must be settled before the first run(), which reads it to choose between runuser and a
    // direct start.
    asNobody = ::geteuid() == 0;
    if (asNobody) {
        const passwd* nobody = ::getpwnam("nobody");
        // The scratch folder is open to its owner only, so initdb running as nobody could not
        // create the data folder in it without this.
        if (nobody == nullptr ||
            ::chown(folder.path().toLocal8Bit().constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
            failure = QStringLiteral("cannot hand the scratch folder to the user nobody");
            return;
        }
    }
    port = freePort();
    const QString data = folder.filePath(QStringLiteral("data"));
    if (!run(binaries + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), data, QStringLiteral("-U"), QString::fromLatin1(superUser),
              QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("--locale=C"), QStringLiteral("--no-instructions"), QStringLiteral("--no-sync")},
             120000))
        return;
    // The Unix socket goes into the scratch folder too, so no system-wide socket folder is needed.
    QString options =
        QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c max_connections=60").arg(port).arg(folder.path());
    if (!durable)
        options += QStringLiteral(" -F");
    // pg_ctl waits up to 60 seconds for the server to be ready; the 90 seconds given to run() let
    // it report its own timeout first.
    if (!run(binaries + QStringLiteral("/pg_ctl"),
             {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-l"),
              folder.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-t"),
              QStringLiteral("60"), QStringLiteral("start")},
             90000))
        return;
    started = true;
}

PostgresServer::~PostgresServer()
{
    // An immediate stop skips the shutdown checkpoint, which is fine for data about to be deleted.
    // Waiting for it matters: the folder member is removed right after this body.
    if (started)
        run(binaries + QStringLiteral("/pg_ctl"),
            {QStringLiteral("-D"), folder.filePath(QStringLiteral("data")), QStringLiteral("-m"),
             QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
            60000);
}

DatabaseAddress PostgresServer::newDatabase()
{
    DatabaseAddress address;
    address.kind = DatabaseAddress::Kind::Postgres;
    address.host = QStringLiteral("127.0.0.1");
    address.port = port;
    address.user = QString::fromLatin1(superUser);
    // The counter goes up on each call, giving portal_1, portal_2 and so on.
    address.databaseName = QStringLiteral("portal_%1").arg(++databases);
    {
        // The inner block destroys the connection and query objects before removeDatabase, which
        // Qt requires for a connection no longer in use.
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("postgres-admin"));
        admin.setHostName(address.host);
        admin.setPort(port);
        admin.setUserName(address.user);
        // CREATE DATABASE needs a session on an existing database, and initdb always makes this
        // one.
        admin.setDatabaseName(QStringLiteral("postgres"));
        if (!admin.open()) {
            failure = admin.lastError().text();
        } else {
            QSqlQuery create(admin);
            if (!create.exec(QStringLiteral("CREATE DATABASE %1").arg(address.databaseName)))
                failure = create.lastError().text();
        }
        admin.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("postgres-admin"));
    // The address comes back even when creation failed; problem() then holds the reason.
    return address;
}

} // namespace vk::portal::testing
