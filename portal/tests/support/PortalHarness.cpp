// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/tests/support/PortalHarness.h"

#include "core/score/FormBody.h"

#include "portal/auth/PasswordHash.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace vk::portal::testing {

// Runs a whole portal inside the test process and talks to it over loopback. PortalHarness opens a
// store, builds the mailer and server on it and listens on a free port; get and post write raw
// HTTP through exchange, which turns the Qt event loop while it waits, since sockets on this
// thread make no progress without it. Time comes from the harness's own clock value, which tests
// can move.
void ensureApplication()
{
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "vk_portal_tests";
    static char* argv[] = {name, nullptr};
    // Reachable for the whole run, never destroyed: tests come and go in one
    // process, and Qt allows one application object.
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

bool spinUntil(const std::function<bool()>& done, int timeoutMilliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the time, so one that already holds succeeds even with a
    // timeout of 0. The time is looked at only between rounds of events, so a slow handler can
    // overrun it.
    while (!done()) {
        if (timer.elapsed() > timeoutMilliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Header names are matched without regard to case; the first match wins, and a missing header
// gives an empty array.
QByteArray HttpResponse::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

namespace {

// A response is complete once its header and Content-Length bytes are in.
bool parseResponse(const QByteArray& bytes, HttpResponse& response)
{
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    // "HTTP/1.1 200 OK" gives 200. value() returns an empty array for a missing part, so a
    // malformed line gives status 0 rather than a crash.
    const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
    response.status = statusLine.value(1).toInt();
    response.headers.clear();
    // Stays -1 without a Content-Length, and the response then never counts as complete, though
    // its status and headers are already filled in.
    qsizetype length = -1;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = lines[i].left(colon).trimmed();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        response.headers.append({key, value});
        if (key.compare("content-length", Qt::CaseInsensitive) == 0)
            length = value.toLongLong();
    }
    if (length < 0 || bytes.size() - end - 4 < length)
        return false;
    response.body = bytes.mid(end + 4, length);
    return true;
}

} // namespace

HttpResponse exchange(quint16 port, const QByteArray& requestBytes, int timeoutMilliseconds)
{
    HttpResponse response;
    QTcpSocket socket;
    QByteArray received;
    bool complete = false;
    // The answer may arrive in pieces, so everything received so far is parsed again each time.
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
        received += socket.readAll();
        complete = parseResponse(received, response);
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { response.closed = true; });
    socket.connectToHost(QHostAddress::LocalHost, port);
    // Qt keeps these bytes until the connection is made, so there is no need to wait for it first.
    socket.write(requestBytes);
    spinUntil([&] { return complete || response.closed; }, timeoutMilliseconds);
    if (!complete && !received.isEmpty())
        parseResponse(received + QByteArray(), response);
    return response;
}

HttpResponse get(quint16 port, const QByteArray& target)
{
    return exchange(port, "GET " + target + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
}

HttpResponse post(quint16 port, const QByteArray& target, const QByteArray& body, const QByteArray& contentType)
{
    return exchange(port,
                    "POST " + target + " HTTP/1.1\r\nHost: localhost\r\nContent-Type: " + contentType +
                        "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

// Names and values are escaped before joining, so a & or = inside one cannot split the form: the
// name "a&b" with value "c" gives a%26b=c.
QByteArray formBody(const QList<QPair<QByteArray, QByteArray>>& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += name.toPercentEncoding() + '=' + value.toPercentEncoding();
    }
    return body;
}

// Built by the game's own buildBody, so the portal gets a body in the form the game makes. Only
// the arguments vary; the lifetime play time and machine facts are fixed.
QByteArray gameBody(const std::string& userName, const std::string& password, std::int32_t score, std::int32_t gameTime)
{
    ScoreForm form;
    form.userName = userName;
    form.password = password;
    form.score = score;
    form.gameTime = gameTime;
    form.lifetimePlayTime = 900000;
    MachineFacts facts;
    facts.speedCount = 12345;
    facts.processorName = "CPU INTEL PENTIUM";
    facts.program = {0xDEADBEEF, 123456};
    return QByteArray::fromStdString(buildBody(form, facts));
}

PortalHarness::PortalHarness(PortalConfig config, const DatabaseAddress* database)
{
    ensureApplication();
    DatabaseAddress address;
    address.sqlitePath = folder.filePath(QStringLiteral("portal.sqlite"));
    QString error;
    // Without a database from the caller, the store is an SQLite file in the harness's temporary
    // folder.
    data = Store::open(database ? *database : address, &error);
    if (!data)
        ADD_FAILURE() << "the store did not open: " << error.toStdString();
    // This and the settings below replace whatever the caller's config held for them.
    config.passwordIterations = testPasswordIterations;
    // The log line is checked on a whole process; here it would only be noise.
    config.logRequests = false;
    config.publicUrl = QStringLiteral("http://portal.test:8447");
    mailer = std::make_unique<Mailer>(QString(), outboxFolder(), QStringLiteral("Kavlo <noreply@portal.test>"));
    // The server gets references to the store and mailer, so both must exist first. The clock
    // reads the harness's now at each call, so a test that moves it is heeded at once.
    portal = std::make_unique<PortalServer>(*data, *mailer, config, [this] { return now; });
    // Port 0 asks the system for a free one, so harnesses do not collide; the result is the port
    // in use, or 0 on failure.
    listening = portal->listenOn(QHostAddress::LocalHost, 0);
    if (listening == 0)
        ADD_FAILURE() << "the portal did not listen";
}

// The server goes first, since it refers to the mailer and the store.
PortalHarness::~PortalHarness()
{
    portal.reset();
    mailer.reset();
    data.reset();
}

QString PortalHarness::outboxFolder() const { return folder.filePath(QStringLiteral("outbox")); }

// Writes the member straight to the store with a hashed password, without passing through the
// portal's pages, so that a test can log in or post scores at once.
std::int64_t PortalHarness::addMember(const QString& email, const QString& name, const std::string& password)
{
    std::int64_t id = 0;
    const auto added =
        data->addMember(email, name, QString::fromStdString(hashPassword(password, testPasswordIterations)), now, &id);
    EXPECT_EQ(added, Store::AddResult::Added);
    return id;
}

} // namespace vk::portal::testing
