// vk-portal-peer: the real portal, in the place of the game's end-to-end
// test's stand-in server. It keeps an SQLite store in a scratch folder with
// one member (eva@example.se, password "hemligt", the test's login), listens
// on a free loopback port that it writes to PORT_FILE, and appends a line for
// every score it commits to STORE_FILE, in the stand-in's format:
//   user=NAME score=N gameTime=MS lifetime=MS agent=USER_AGENT
//
// usage: vk-portal-peer PORT_FILE STORE_FILE

#include "portal/auth/PasswordHash.h"
#include "portal/mail/Mailer.h"
#include "portal/server/PortalServer.h"
#include "portal/store/Store.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

using namespace vk::portal;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: vk-portal-peer PORT_FILE STORE_FILE\n", stderr);
        return 2;
    }
    QTemporaryDir folder;
    DatabaseAddress address;
    address.sqlitePath = folder.filePath(QStringLiteral("portal.sqlite"));
    QString error;
    auto store = Store::open(address, &error);
    if (!store) {
        std::fprintf(stderr, "vk-portal-peer: %s\n", qPrintable(error));
        return 1;
    }
    constexpr int iterations = 1000;
    store->addMember(QStringLiteral("eva@example.se"), QStringLiteral("Eva"),
                     QString::fromStdString(hashPassword("hemligt", iterations)), 0);
    PortalConfig config;
    config.passwordIterations = iterations;
    Mailer mailer(QString(), folder.filePath(QStringLiteral("outbox")), QStringLiteral("noreply@localhost"));
    PortalServer portal(*store, mailer, config);
    const QString storePath = QString::fromLocal8Bit(argv[2]);
    QObject::connect(&portal, &PortalServer::scoreRegistered, [&](const ScoreEntry& e, const QByteArray& agent) {
        QFile out(storePath);
        if (out.open(QIODevice::Append | QIODevice::Text))
            QTextStream(&out) << "user=" << e.userName << " score=" << e.score << " gameTime=" << e.gameTime
                              << " lifetime=" << e.lifetimePlayTime << " agent=" << agent << "\n";
    });
    const quint16 port = portal.listenOn(QHostAddress::LocalHost, 0);
    if (port == 0)
        return 1;
    QSaveFile portFile(QString::fromLocal8Bit(argv[1]));
    if (!portFile.open(QIODevice::WriteOnly))
        return 1;
    portFile.write(QByteArray::number(port));
    if (!portFile.commit())
        return 1;
    return app.exec();
}
