// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real portal program on a free loopback port, for tests and
// benchmarks that need whole processes: several on one database, or one
// killed in the middle of its work.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vk::portal::testing {

// A database option for the program from a test server's address.
class PortalProcess {
public:
    PortalProcess(const QString& program, const QString& database, const QStringList& extra = {});
    ~PortalProcess();
    PortalProcess(const PortalProcess&) = delete;
    PortalProcess& operator=(const PortalProcess&) = delete;

    // 0 when it did not start or listen.
    int port() const { return listening; }
    // Everything it wrote to its error output (its log) so far. The log
    // goes to a file: a pipe that nobody reads would fill and stop it.
    QString errors();
    // SIGKILL: no clean shutdown, as a crash or the OOM killer does it.
    void killHard();
    // Waits for it to end by itself; its exit code, or -1.
    int waitForExit(int milliseconds);

private:
    QTemporaryDir folder;
    QProcess process;
    int listening = 0;
};

} // namespace vk::portal::testing
