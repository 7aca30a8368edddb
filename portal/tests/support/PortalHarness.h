// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the portal's tests share: a Qt application object, an event loop that
// runs until something has happened, a raw HTTP client on loopback that
// waits on that loop (the server answers from the same thread), and a portal
// with an SQLite store in a scratch folder.

#include "portal/mail/Mailer.h"
#include "portal/server/PortalServer.h"
#include "portal/store/Store.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace vk::portal::testing {

// The one QCoreApplication of the test program, made on first use.
void ensureApplication();

// Runs the event loop until `done` is true or the time is up; true when done.
bool spinUntil(const std::function<bool()>& done, int timeoutMilliseconds = 10000);

struct HttpResponse {
    int status = 0; // 0 when nothing came back
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    bool closed = false; // the server closed the connection

    QByteArray header(const QByteArray& name) const;
};

// Sends raw bytes to 127.0.0.1:port and reads one response (by its
// Content-Length), or until the server closes, or the time is up.
HttpResponse exchange(quint16 port, const QByteArray& requestBytes, int timeoutMilliseconds = 10000);
HttpResponse get(quint16 port, const QByteArray& target);
HttpResponse post(quint16 port, const QByteArray& target, const QByteArray& body,
                  const QByteArray& contentType = "application/x-www-form-urlencoded");

// A url-encoded body from name and value pairs.
QByteArray formBody(const QList<QPair<QByteArray, QByteArray>>& fields);

// The game's body for a score, built by the game's own code.
QByteArray gameBody(const std::string& userName, const std::string& password, std::int32_t score,
                    std::int32_t gameTime = 61000);

// Cheap enough for tests; the real cost is a server setting.
inline constexpr int testPasswordIterations = 1000;

class PortalHarness {
public:
    // The clock is the harness's own: tests move it on.
    explicit PortalHarness(PortalConfig config = {}, const DatabaseAddress* database = nullptr);
    ~PortalHarness();

    quint16 port() const { return listening; }
    Store& store() { return *data; }
    PortalServer& server() { return *portal; }
    QString outboxFolder() const;
    qint64& clock() { return now; }

    // Registers a member straight in the store.
    std::int64_t addMember(const QString& email, const QString& name, const std::string& password);

private:
    QTemporaryDir folder;
    qint64 now = 1766300000000; // a fixed day in December 2025
    std::unique_ptr<Store> data;
    std::unique_ptr<Mailer> mailer;
    std::unique_ptr<PortalServer> portal;
    quint16 listening = 0;
};

} // namespace vk::portal::testing
