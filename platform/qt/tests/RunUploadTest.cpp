// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/RunUpload.h"

#include "platform/gzip/GzipStream.h"
#include "platform/qt/testing/Gunzip.h"
#include "platform/qt/testing/LoopbackPeer.h"
#include "platform/qt/testing/QtCoreTestApp.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

namespace vk {
namespace {

using testing::gunzip;
using testing::LoopbackPeer;

// Qt's event loops and sockets need an application object, so the tests call this before they
// create a peer or an upload.
QCoreApplication& app() { return testing::qtCoreTestApp(); }

// The default of five seconds leaves room for a normal answer; the failure cases pass a shorter
// time so that the silent server does not hold up the run.
FormExchange::Options loopback(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000))
{
    return {timeout, false};
}

// Runs one upload to its end on this thread's event loop.
std::optional<UploadOutcome> upload(const QUrl& address, const QByteArray& body,
                                    FormExchange::Options options = loopback())
{
    app();
    RunUpload runUpload;
    std::optional<UploadOutcome> outcome;
    QEventLoop loop;
    // The callback writes to locals of this function, which works because loop.exec() below keeps
    // them alive until the outcome has come or the guard timer fires.
    EXPECT_TRUE(runUpload.send(
        address, body, "eva@example.se", "hemligt:1",
        [&](const UploadOutcome& result) {
            outcome = result;
            loop.quit();
        },
        options));
    // A guard against an upload that never reports: ten seconds after its own timeout the loop
    // ends anyway and the outcome stays empty, so the caller's assertion fails instead of the test
    // hanging. With the loop as context, the timer is dropped once the loop is gone.
    QTimer::singleShot(options.timeout + std::chrono::milliseconds(10000), &loop, &QEventLoop::quit);
    loop.exec();
    return outcome;
}

QUrl runsOf(const LoopbackPeer& peer)
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1/runs?score=40&gametime=61000").arg(peer.port()));
}

TEST(RunUploadClient, PostsTheGzippedRecordingWithTheMembersLogin)
{
    app();
    LoopbackPeer peer;
    peer.setAnswer(R"({"run":7,"state":"pending"})", 202);
    const QByteArray recording = "# demo format: 2\n# seed: 9\n0 -\n12 R\n";
    // Any answer other than this 202 would leave the outcome to the failure tests below; here the
    // request itself is what matters, and it is read back from the peer afterwards.
    const auto outcome = upload(runsOf(peer), gzipDeflated(recording));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->accepted());
    EXPECT_EQ(outcome->status, 202);
    ASSERT_EQ(peer.requests().size(), 1);
    const LoopbackPeer::Request& request = peer.requests().front();
    EXPECT_EQ(request.requestLine(), "POST /api/v1/runs?score=40&gametime=61000 HTTP/1.1");
    EXPECT_EQ(request.header("Content-Type"), "application/gzip");
    EXPECT_EQ(request.header("User-Agent"), "ZeraVode");
    // The password is what follows the first colon, colons and all.
    const QByteArray login = request.header("Authorization");
    ASSERT_TRUE(login.startsWith("Basic ")) << login.toStdString();
    // The first six characters are "Basic " with its space; the rest is the Base64 of user, colon
    // and password.
    EXPECT_EQ(QByteArray::fromBase64(login.mid(6)), "eva@example.se:hemligt:1");
    // Unpacked before comparing, so the check is on the recording and not on the exact compressed
    // bytes.
    EXPECT_EQ(gunzip(request.body), recording);
}

TEST(RunUploadClient, EveryFailureComesBackOnceWithItsReason)
{
    app();
    // An expected status of 0 means that no HTTP answer came, whatever status the peer was set up
    // with. The code is compared exactly, the detail only has to contain the given text.
    struct Case {
        const char* what;
        LoopbackPeer::Behaviour behaviour;
        int status;
        QByteArray body;
        int expectedStatus;
        const char* code;
        const char* detail;
    };
    const Case cases[] = {
        {"the portal knows no such registration", LoopbackPeer::Behaviour::answer, 404,
         R"({"error":"no_such_registration","message":"no game with that score"})", 404, "no_such_registration",
         "no game with that score"},
        {"a portal without the route", LoopbackPeer::Behaviour::answer, 404, "Not Found\n<p>nothing here</p>", 404, "",
         "Not Found"},
        {"a wrong login", LoopbackPeer::Behaviour::answer, 401, R"({"error":"login_failed","message":"wrong"})", 401,
         "login_failed", "wrong"},
        {"a server that hangs up", LoopbackPeer::Behaviour::hangUp, 200, "", 0, "", ""},
        {"a server that never answers", LoopbackPeer::Behaviour::silent, 200, "", 0, "", "in time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackPeer peer;
        peer.setBehaviour(c.behaviour);
        peer.setAnswer(c.body, c.status);
        // The silent server is given up after these 400 ms, and its detail must then contain "in
        // time".
        const auto outcome = upload(runsOf(peer), gzipDeflated("0 -\n"), loopback(std::chrono::milliseconds(400)));
        ASSERT_TRUE(outcome);
        EXPECT_FALSE(outcome->accepted());
        EXPECT_EQ(outcome->status, c.expectedStatus);
        EXPECT_EQ(outcome->code, c.code);
        EXPECT_NE(outcome->detail.find(c.detail), std::string::npos) << outcome->detail;
        // An empty expected text is found in any string, so for the server that hangs up this is
        // the check that a reason was given at all.
        if (c.expectedStatus == 0) {
            EXPECT_FALSE(outcome->detail.empty());
        }
        // One post, never a second one unasked.
        EXPECT_EQ(peer.requests().size(), 1);
    }
}

TEST(RunUploadClient, ARefusedConnectionAndARedirectAreFailuresNotFollowed)
{
    app();
    quint16 closedPort = 0;
    {
        // Listening on port 0 makes the system pick a free port. The probe closes at the end of
        // the block, which leaves a port number where nobody listens.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    const auto refused =
        upload(QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1/runs?score=1&gametime=1").arg(closedPort)), "x");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 0);
    EXPECT_FALSE(refused->detail.empty());

    // A redirect would carry the login elsewhere.
    LoopbackPeer elsewhere;
    LoopbackPeer peer;
    // A 307 asks the client to repeat the same POST, body included, at the new address, so
    // following it would show up as a request at the second peer.
    peer.setAnswer("", 307);
    peer.setExtraHeaders("Location: http://127.0.0.1:" + QByteArray::number(elsewhere.port()) + "/api/v1/runs\r\n");
    const auto redirected = upload(runsOf(peer), gzipDeflated("0 -\n"));
    ASSERT_TRUE(redirected);
    EXPECT_EQ(redirected->status, 307);
    EXPECT_FALSE(redirected->accepted());
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

// The silent peer keeps the first upload under way. The second send is turned down through its
// return value alone: its callback is not called, and the first upload stays busy.
TEST(RunUploadClient, ASecondSendWhileOneIsUnderWayIsRefused)
{
    app();
    LoopbackPeer peer;
    peer.setBehaviour(LoopbackPeer::Behaviour::silent);
    RunUpload runUpload;
    int calls = 0;
    ASSERT_TRUE(runUpload.send(
        runsOf(peer), "a", "u", "p", [&](const UploadOutcome&) { ++calls; }, loopback()));
    EXPECT_FALSE(runUpload.send(
        runsOf(peer), "b", "u", "p", [&](const UploadOutcome&) { ++calls; }, loopback()));
    EXPECT_TRUE(runUpload.isBusy());
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace vk
