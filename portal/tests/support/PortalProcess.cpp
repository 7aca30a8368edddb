// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/tests/support/PortalProcess.h"

#include <QFile>

namespace vk::portal::testing {

// Starts the portal program on a port the system picks and reads that port from its first line of
// output, which is why the constructor blocks until a line arrives or the process ends. If either
// step fails, the port stays 0.
PortalProcess::PortalProcess(const QString& program, const QString& database, const QStringList& extra)
{
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(folder.filePath(QStringLiteral("portal.log")));
    process.start(
        program,
        QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--database"), database} +
            extra);
    if (!process.waitForStarted(10000))
        return;
    QByteArray line;
    // The 30 seconds apply to each wait, not to the whole loop.
    while (!line.contains('\n') && process.state() == QProcess::Running && process.waitForReadyRead(30000))
        line += process.readAllStandardOutput();
    const qsizetype at = line.indexOf("127.0.0.1:");
    if (at >= 0)
        listening = line.mid(at + 10).split(',').first().toInt();
}

PortalProcess::~PortalProcess()
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000))
        process.kill();
    process.waitForFinished(3000);
}

QString PortalProcess::errors()
{
    QFile log(folder.filePath(QStringLiteral("portal.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

void PortalProcess::killHard()
{
    process.kill();
    process.waitForFinished(5000);
}

int PortalProcess::waitForExit(int milliseconds)
{
    // The wait also returns false when the process had already ended, so only its state tells a
    // timeout apart.
    if (!process.waitForFinished(milliseconds) && process.state() != QProcess::NotRunning)
        return -1;
    return process.exitCode();
}

} // namespace vk::portal::testing
