// SPDX-License-Identifier: GPL-3.0-or-later
// vindelkast-portal: the portal server of 447 447  Vindelkast.

#include "portal/PortalOptions.h"
#include "portal/mail/Mailer.h"
#include "portal/server/PortalServer.h"
#include "portal/store/DatabaseAddress.h"
#include "portal/store/Store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace vk::portal;

// A connected pair: the signal handler writes to [1] and the event loop reads from [0]. It is
// global because a signal handler gets no argument through which it could reach an object.
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // Only an async-signal-safe call here; the event loop does the rest.
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM (systemd's stop) and SIGINT end the event loop, so that checks in
// progress finish and the database is closed in order.
void quitOnSignals(QCoreApplication& app)
{
    // If the pair cannot be made, no handler is installed and both signals keep their default
    // action, which ends the process at once.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    // The byte must be read, or the notifier would keep firing for as long as it lay in the
    // socket.
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte = 0;
        [[maybe_unused]] const auto got = ::read(signalPipe[0], &byte, 1);
        app.quit();
    });
    // Installed last, when the socket pair and the notifier exist, so that the handler never
    // writes to descriptor -1.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts are restarted where the system allows it, instead of
    // failing with EINTR in code that does not expect it.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// The generic location does not include the application's name, so the folder is added by hand. It
// serves as the default place for the database, and for the outbox when the database is not
// SQLite.
QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/vindelkast-portal");
}

} // namespace

int main(int argc, char** argv)
{
    // A process can be started with argc 0, and then there is no argv[0] to read. The argument
    // range below allows for the same case: it skips the program name only if there is one.
    const std::string program = argc > 0 && argv[0] != nullptr ? argv[0] : "vindelkast-portal";
    const PortalOptionsResult parsed =
        parsePortalOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "vindelkast-portal: %s\nTry \"%s --help\" for the options.\n", parsed.error.c_str(),
                     program.c_str());
        return commandLineErrorStatus;
    }
    const PortalOptions& options = parsed.options;
    // Help and version are answered before the application object, the lock or the database exist,
    // so they work beside a running portal and leave nothing on disk.
    if (options.help) {
        std::fputs(portalUsage(program).c_str(), stdout);
        return EXIT_SUCCESS;
    }
    if (options.version) {
        std::printf("vindelkast-portal %s\n", VK_VERSION);
        return EXIT_SUCCESS;
    }

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vindelkast-portal"));
    // A signal that comes during start-up is not lost: its byte waits in the socket until the
    // event loop runs, and the portal then quits.
    quitOnSignals(app);

    QString error;
    const QString databaseText = options.database.empty() ? dataFolder() + QStringLiteral("/portal.sqlite")
                                                          : QString::fromStdString(options.database);
    const auto address = parseDatabaseAddress(databaseText, &error);
    if (!address) {
        std::fprintf(stderr, "vindelkast-portal: %s\n", qPrintable(error));
        return commandLineErrorStatus;
    }
    // Limits and lock-outs of an SQLite portal live in its process: a
    // second process on the file would keep counts of its own, so it is
    // refused. Several processes share PostgreSQL instead.
    std::unique_ptr<QLockFile> sqliteLock;
    if (address->kind == DatabaseAddress::Kind::Sqlite) {
        // The lock file lies beside the database, so the folder has to exist before the lock is
        // tried.
        QDir().mkpath(QFileInfo(address->sqlitePath).absolutePath());
        sqliteLock = std::make_unique<QLockFile>(address->sqlitePath + QStringLiteral(".lock"));
        // Zero means that a lock never counts as stale by its age. With QLockFile's default of 30
        // seconds, a portal that has run for longer could have its lock taken over.
        sqliteLock->setStaleLockTime(0);
        // Without a timeout tryLock() answers at once, so a second portal stops with a message
        // instead of waiting.
        if (!sqliteLock->tryLock()) {
            // Stays 0 in the message if the lock's details cannot be read.
            qint64 pid = 0;
            QString host;
            QString application;
            sqliteLock->getLockInfo(&pid, &host, &application);
            std::fprintf(stderr,
                         "vindelkast-portal: another portal process (pid %lld) already serves %s; an SQLite file "
                         "serves one process only: run several processes on PostgreSQL\n",
                         static_cast<long long>(pid), qPrintable(address->sqlitePath));
            return EXIT_FAILURE;
        }
    }
    // Declared after the lock and before the mailer and the server. Destruction runs the other
    // way, so the server goes first, then the store, and the lock is released only when the store
    // is gone. Keep this order.
    const auto store = Store::open(*address, &error);
    if (!store) {
        std::fprintf(stderr, "vindelkast-portal: %s\n", qPrintable(error));
        return EXIT_FAILURE;
    }

    // Without the option an SQLite portal keeps its mail beside the database: /srv/p/portal.sqlite
    // gives /srv/p/outbox.
    QString outbox = QString::fromStdString(options.outbox);
    if (outbox.isEmpty())
        outbox = address->kind == DatabaseAddress::Kind::Sqlite
            ? QFileInfo(address->sqlitePath).absoluteDir().filePath(QStringLiteral("outbox"))
            : dataFolder() + QStringLiteral("/outbox");

    PortalConfig config;
    config.latestVersion = options.latestVersion;
    config.publicUrl = QString::fromStdString(
        options.publicUrl.empty() ? defaultPublicUrl(options.listenHost, options.listenPort) : options.publicUrl);
    config.downloadUrl = QString::fromStdString(options.downloadUrl);
    // Beside the installed program, wherever its prefix (/usr for the .deb).
    config.webGameFolder = options.webGame.empty()
        ? QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).filePath(QStringLiteral(VK_WEB_GAME_DIR))
        : QString::fromStdString(options.webGame);
    config.judgeThreads = options.judgeThreads;
    config.maximumQueuedRuns = options.judgeQueue;
    config.replayTickBudget = options.replayTicks;
    config.runSweepMilliseconds = options.sweepMilliseconds;
    // Left unset, the option does not touch the value that PortalConfig starts with.
    if (options.passwordIterations)
        config.passwordIterations = *options.passwordIterations;
    for (const std::string& proxy : options.trustedProxies)
        config.trustedProxies.add(*TrustedProxies::parseRange(QString::fromStdString(proxy)));
    const QString from = options.mailFrom.empty() ? QStringLiteral("Kavlo <noreply@localhost>")
                                                  : QString::fromStdString(options.mailFrom);
    Mailer mailer(QString::fromStdString(options.mailCommand), outbox, from);

    PortalServer server(*store, mailer, config);
    const QHostAddress host(QString::fromStdString(options.listenHost));
    // QHostAddress reads numeric addresses and looks up no names, so "localhost" comes out null
    // and is refused here.
    if (host.isNull()) {
        std::fprintf(stderr, "vindelkast-portal: \"%s\" is not an IP address to listen on\n",
                     options.listenHost.c_str());
        return commandLineErrorStatus;
    }
    // Port 0 lets the system choose a free port. The result is the port really in use, or 0 when
    // listening failed.
    const quint16 port = server.listenOn(host, static_cast<quint16>(options.listenPort));
    if (port == 0)
        return EXIT_FAILURE;
    // The address put in config was built with port 0 in this case, so it is replaced now that the
    // real port is known. An address given by the operator is left alone.
    if (options.publicUrl.empty() && options.listenPort == 0)
        server.setPublicUrl(QString::fromStdString(defaultPublicUrl(options.listenHost, port)));
    // An IPv6 address needs brackets in a URL, or its colons would run into the port: ::1 on port
    // 8080 is shown as [::1]:8080.
    const QString shownHost = host.protocol() == QAbstractSocket::IPv6Protocol
        ? QStringLiteral("[%1]").arg(host.toString())
        : host.toString();
    std::printf("vindelkast-portal: listening on http://%s:%u, %s\n", qPrintable(shownHost), port,
                qPrintable(address->describe()));
    // After the line that names the players' address: scripts read that
    // one first.
    if (!options.metricsHost.empty()) {
        const QHostAddress metricsHost(QString::fromStdString(options.metricsHost));
        // An address that cannot be read counts as port 0, so it ends in the same message and exit
        // as a port that cannot be opened.
        const quint16 metricsPort = metricsHost.isNull()
            ? 0
            : server.listenForMetricsOn(metricsHost, static_cast<quint16>(options.metricsPort));
        if (metricsPort == 0) {
            std::fprintf(stderr, "vindelkast-portal: cannot serve metrics on %s:%d\n", options.metricsHost.c_str(),
                         options.metricsPort);
            return EXIT_FAILURE;
        }
        std::printf("vindelkast-portal: metrics on http://%s:%u/metrics\n",
                    metricsHost.protocol() == QAbstractSocket::IPv6Protocol
                        ? qPrintable(QStringLiteral("[%1]").arg(metricsHost.toString()))
                        : qPrintable(metricsHost.toString()),
                    metricsPort);
    }
    std::printf("vindelkast-portal: mail %s\n",
                mailer.usesOutbox() ? qPrintable(QStringLiteral("goes to the outbox %1").arg(outbox))
                                    : "goes to the mail command");
    // Into a pipe or a file, stdout is buffered in full; without the flush a script waiting for
    // these lines would see nothing while the event loop runs.
    std::fflush(stdout);
    return app.exec();
}
