// SPDX-License-Identifier: GPL-3.0-or-later
// How the portal holds its connections: per address and in all, against
// requests that trickle in, and closing where HTTP says so.

#include "portal/tests/support/PortalHarness.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vk::portal {
namespace {

using namespace testing;

// A connection from one of the loopback addresses (all of 127/8 reaches the
// portal on 127.0.0.1), so that a test can play several clients.
std::unique_ptr<QTcpSocket> connectFrom(const char* source, quint16 port)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->bind(QHostAddress(QString::fromLatin1(source)));
    socket->connectToHost(QHostAddress::LocalHost, port);
    // A refused one may be closed again before it is seen connected.
    bool ended = false;
    QObject watching;
    QObject::connect(socket.get(), &QTcpSocket::disconnected, &watching, [&ended] { ended = true; });
    QObject::connect(socket.get(), &QTcpSocket::errorOccurred, &watching, [&ended] { ended = true; });
    spinUntil([&] { return ended || socket->state() == QAbstractSocket::ConnectedState; }, 3000);
    return socket;
}

bool closedWithin(QTcpSocket& socket, int milliseconds)
{
    return spinUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, milliseconds);
}

// Everything the server sends until it closes, or the time is up.
struct RawAnswer {
    QByteArray bytes;
    bool closed = false;
};

RawAnswer readUntilClosed(const char* source, quint16 port, const QByteArray& request, int milliseconds)
{
    auto socket = connectFrom(source, port);
    RawAnswer answer;
    QObject::connect(socket.get(), &QTcpSocket::readyRead, [&] { answer.bytes += socket->readAll(); });
    socket->write(request);
    answer.closed = closedWithin(*socket, milliseconds);
    answer.bytes += socket->readAll();
    return answer;
}

TEST(PortalConnections, OneAddressCannotTakeEverySlot)
{
    PortalConfig config;
    config.connections.maximumConnections = 8;
    config.connections.connectionsPerAddress = 4;
    config.connections.reservedConnections = 3;
    config.connections.fewConnections = 1;
    PortalHarness portal(config);

    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < 4; ++i)
        held.push_back(connectFrom("127.0.0.2", portal.port()));
    spinUntil([] { return false; }, 50);
    auto fifth = connectFrom("127.0.0.2", portal.port());
    EXPECT_TRUE(closedWithin(*fifth, 3000)) << "over the cap per address";
    EXPECT_EQ(get(portal.port(), "/").status, 200) << "another address still gets in";

    // A second address fills the slots that are not kept back...
    held.push_back(connectFrom("127.0.0.3", portal.port()));
    spinUntil([] { return false; }, 50);
    auto second = connectFrom("127.0.0.3", portal.port());
    EXPECT_TRUE(closedWithin(*second, 3000)) << "only addresses that hold none may take the kept slots";
    // ...and a newcomer still finds one.
    EXPECT_EQ(get(portal.port(), "/").status, 200);
    for (const auto& socket : held)
        EXPECT_EQ(socket->state(), QAbstractSocket::ConnectedState);
}

// Every byte used to restart the idle time, so a header sent a byte at a
// time held its slot for ever.
TEST(PortalConnections, ARequestMustArriveWholeWithinItsDeadline)
{
    PortalConfig config;
    config.connections.idleMilliseconds = 400;
    config.connections.requestDeadlineMilliseconds = 600;
    PortalHarness portal(config);
    struct Trickle {
        const char* what;
        QByteArray start;
        QByteArray drip;
    };
    const Trickle trickles[] = {
        {"a header a byte at a time", "GET / HTTP/1.1\r\n", "X"},
        {"a body a byte at a time", "POST /r0003.asp HTTP/1.1\r\nContent-Length: 1000\r\n\r\n", "f"},
        {"blank lines between requests", "", "\r\n"},
    };
    for (const Trickle& trickle : trickles) {
        auto socket = connectFrom("127.0.0.2", portal.port());
        socket->write(trickle.start);
        bool closed = false;
        for (int i = 0; i < 30 && !closed; ++i) {
            socket->write(trickle.drip);
            closed = closedWithin(*socket, 100);
        }
        EXPECT_TRUE(closed) << trickle.what;
    }
    // A request that comes whole is answered however long the connection lived.
    auto socket = connectFrom("127.0.0.2", portal.port());
    QByteArray received;
    QObject::connect(socket.get(), &QTcpSocket::readyRead, [&] { received += socket->readAll(); });
    for (int i = 0; i < 3; ++i) {
        received.clear();
        socket->write("GET /stil.css HTTP/1.1\r\nHost: a\r\n\r\n");
        EXPECT_TRUE(spinUntil([&] { return received.startsWith("HTTP/1.1 200"); }, 3000)) << "request " << i;
        spinUntil([] { return false; }, 250);
    }
}

TEST(PortalConnections, ClosesAfterTheAnswerWhereHttpSaysSo)
{
    PortalHarness portal; // idle time 30 s: a close must not wait for it
    struct Case {
        const char* what;
        QByteArray request;
        bool closes;
    };
    const Case cases[] = {
        {"Connection: close", "GET / HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n", true},
        {"HTTP/1.0", "GET / HTTP/1.0\r\n\r\n", true},
        {"HTTP/1.0 with keep-alive", "GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", false},
        {"HTTP/1.1", "GET / HTTP/1.1\r\nHost: a\r\n\r\n", false},
        {"a form posted with close", "POST /r0003.asp HTTP/1.1\r\nConnection: close\r\nContent-Length: 5\r\n\r\nf1=AB",
         true},
    };
    for (const Case& c : cases) {
        const RawAnswer answer = readUntilClosed("127.0.0.1", portal.port(), c.request, 1500);
        EXPECT_TRUE(answer.bytes.startsWith("HTTP/1.1 200")) << c.what;
        EXPECT_EQ(answer.closed, c.closes) << c.what;
        EXPECT_EQ(answer.bytes.contains("Connection: close\r\n"), c.closes) << c.what;
    }
}

TEST(PortalConnections, HeadIsAnsweredAsGetWithoutTheBody)
{
    PortalHarness portal;
    for (const QByteArray target : {"/", "/stil.css", "/nowhere", "/useradm/challenge/"}) {
        const HttpResponse full = get(portal.port(), target);
        const RawAnswer head = readUntilClosed(
            "127.0.0.1", portal.port(), "HEAD " + target + " HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n", 3000);
        const QByteArray status = head.bytes.left(head.bytes.indexOf("\r\n"));
        EXPECT_TRUE(status.startsWith("HTTP/1.1 " + QByteArray::number(full.status))) << target.constData();
        EXPECT_TRUE(head.bytes.contains("Content-Length: " + QByteArray::number(full.body.size()) + "\r\n"))
            << target.constData();
        EXPECT_TRUE(head.bytes.endsWith("\r\n\r\n")) << "no body: " << target.constData();
    }
    const RawAnswer form =
        readUntilClosed("127.0.0.1", portal.port(), "HEAD /r0003.asp HTTP/1.1\r\nConnection: close\r\n\r\n", 3000);
    EXPECT_TRUE(form.bytes.startsWith("HTTP/1.1 405")) << "the form handler takes only POST";
}

} // namespace
} // namespace vk::portal
