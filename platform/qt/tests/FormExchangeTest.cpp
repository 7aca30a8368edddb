// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/FormExchange.h"

#include "core/score/FormBody.h"
#include "core/score/ReceivedForm.h"

#include "platform/qt/testing/LoopbackPeer.h"
#include "platform/qt/testing/QtCoreTestApp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace vk {
namespace {

using testing::LoopbackPeer;

// Drives FormExchange against an HTTP server on the loopback address inside the test process and
// checks which outcome each way of answering leads to. A test sets the peer's answer or behaviour
// first and then posts, mostly through exchange(), which runs a nested event loop. Client and peer
// share that one thread, so neither gets any further unless a loop is running. The requests the
// peer recorded then show what was really sent, and how often. The last two tests hold the
// FormExchange themselves, because they look at it while a post is still under way.
QCoreApplication& app() { return testing::qtCoreTestApp(); }

// Runs one exchange to its end on this thread's event loop.
std::optional<ReplyOutcome> exchange(const QUrl& address, const QByteArray& body,
                                     std::chrono::milliseconds timeout = std::chrono::milliseconds(5000))
{
    // Qt's timers and sockets need the application object, so it comes first; later calls get the
    // same instance.
    app();
    FormExchange formExchange;
    std::optional<ReplyOutcome> outcome;
    QEventLoop loop;
    FormExchange::Options options;
    options.timeout = timeout;
    options.useSystemProxy = false;
    // The callback writes to locals by reference, which holds because loop.exec() keeps this frame
    // alive meanwhile. EXPECT rather than ASSERT, as ASSERT returns without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(formExchange.post(
        address, body,
        [&](const ReplyOutcome& result) {
            outcome = result;
            loop.quit();
        },
        options));
    // A guard for the test itself, well beyond any time-out it sets.
    QTimer::singleShot(timeout + std::chrono::milliseconds(10000), &loop, &QEventLoop::quit);
    // Ends through the callback or through the guard, which for a time-out of 300 ms fires after
    // 10300 ms. If the guard ends it, the outcome stays empty and the caller's ASSERT_TRUE fails
    // instead of the test hanging.
    loop.exec();
    return outcome;
}

QUrl addressOf(const LoopbackPeer& peer)
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/r0003.asp").arg(peer.port()));
}

// The application must exist before the fixture's server does.
struct WithApp {
    WithApp() { app(); }
};

// Base classes are constructed in the order listed and before members, so WithApp has to stay a
// base for the application to exist when peer starts listening.
class FormExchangeTest : public WithApp, public ::testing::Test {
protected:
    LoopbackPeer peer;
};

TEST_F(FormExchangeTest, PostsTheBodyByteForByteWithTheHeaderAndTheUserAgent)
{
    ScoreForm form;
    form.userName = "anna@example.se";
    form.password = "hemligt";
    form.score = 312;
    const std::string built = buildBody(form, MachineFacts{4000, "CPU INTEL PENTIUM", {99u, 1234u}});
    const QByteArray body = QByteArray::fromStdString(built);

    peer.setAnswer("0\n1");
    const auto outcome = exchange(addressOf(peer), body);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->resultCode, resultRegistered);
    EXPECT_EQ(outcome->replyNumber, 1);

    ASSERT_EQ(peer.requests().size(), 1);
    const LoopbackPeer::Request& request = peer.requests().front();
    EXPECT_EQ(request.requestLine(), "POST /r0003.asp HTTP/1.1");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.header("User-Agent"), "ZeraVode");
    EXPECT_EQ(request.header("Host"), QByteArray("127.0.0.1:") + QByteArray::number(peer.port()));
    EXPECT_EQ(request.body, body);
    // Beyond equal bytes, the body must also be one that the reading side can take apart again.
    EXPECT_TRUE(readForm(request.body.toStdString()).ok());
}

TEST_F(FormExchangeTest, TheAnswerIsReadWhateverTheHttpStatus)
{
    // The first line gives the result code and the second the reply number. Blanks around the code
    // are skipped, and a missing second line gives 0, as in "  2\r\n". Text without a leading code
    // is unreadable and gives replyNumberCurrent instead.
    const struct {
        int status;
        QByteArray body;
        std::int32_t resultCode;
        std::int32_t replyNumber;
    } cases[] = {
        {200, "  2\r\n", resultNoSuchMember, 0},
        {500, "3\nwrong password", resultWrongPassword, 0},
        {404, "<html>Not found</html>", resultUnreadableReply, replyNumberCurrent},
        {200, "", resultUnreadableReply, replyNumberCurrent},
        {302, "0", resultRegistered, 0},
    };
    for (const auto& c : cases) {
        peer.setAnswer(c.body, c.status);
        const auto outcome = exchange(addressOf(peer), "f1=00");
        ASSERT_TRUE(outcome) << c.status;
        EXPECT_EQ(outcome->resultCode, c.resultCode) << c.status << " " << c.body.constData();
        EXPECT_EQ(outcome->replyNumber, c.replyNumber) << c.status;
    }
    // A redirect is not followed: the body would go where it points.
    EXPECT_EQ(peer.requests().size(), std::size(cases));
}

TEST_F(FormExchangeTest, ALongAnswerIsReadFromItsFirstBytesOnly)
{
    // The "\n2" lies behind 100000 filler bytes, past what is read, so the reply number comes out
    // as 0 and not 2, while the code 7 at the front still counts.
    peer.setAnswer("7 " + QByteArray(100000, 'x') + "\n2");
    const auto outcome = exchange(addressOf(peer), "f1=00");
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->resultCode, 7);
    EXPECT_EQ(outcome->replyNumber, 0);
    EXPECT_EQ(outcome->message.size(), maxReplyMessageBytes);
}

TEST_F(FormExchangeTest, AServerThatNeverAnswersEndsInTheTimeOut)
{
    // The peer reads the request but keeps the line open, so nothing except the time-out can end
    // this exchange.
    peer.setBehaviour(LoopbackPeer::Behaviour::silent);
    QElapsedTimer clock;
    clock.start();
    const auto outcome = exchange(addressOf(peer), "f1=00", std::chrono::milliseconds(300));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->resultCode, resultTimedOut);
    EXPECT_FALSE(outcome->message.empty());
    EXPECT_EQ(outcome->replyNumber, replyNumberCurrent);
    EXPECT_GE(clock.elapsed(), 295); // not before it, give or take the timer's millisecond
    EXPECT_EQ(peer.requests().size(), 1);
}

TEST_F(FormExchangeTest, ARefusedPortIsNoConnection)
{
    quint16 closedPort = 0;
    {
        // The probe gets a free port from the system and gives it up at the end of the block,
        // which leaves a port number that nobody listens on.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    const auto outcome = exchange(QUrl(QStringLiteral("http://127.0.0.1:%1/r0003.asp").arg(closedPort)), "f1=00");
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->resultCode, resultNoConnection);
    EXPECT_NE(outcome->message.find("Could not reach the server"), std::string::npos) << outcome->message;
}

TEST_F(FormExchangeTest, AReplyCutInTheMiddleIsALostConnectionNotARegistration)
{
    peer.setBehaviour(LoopbackPeer::Behaviour::cutInTheMiddle);
    // Content-Length announces all 52 bytes but only the first 26 are sent, "0 registered, and
    // this tex". That half starts with a valid 0, so judging by the text alone would report a
    // registration that was never fully confirmed.
    peer.setAnswer("0 registered, and this text is long enough to be cut");
    const auto outcome = exchange(addressOf(peer), "f1=00");
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->resultCode, resultConnectionLost) << outcome->message;
}

// The server may have stored the score before the line broke: the form
// goes once per post, and the break is reported, not retried.
TEST_F(FormExchangeTest, AServerThatHangsUpUnansweredGetsTheFormOncePerPost)
{
    peer.setBehaviour(LoopbackPeer::Behaviour::hangUp);
    for (int post = 1; post <= 2; ++post) {
        const auto outcome = exchange(addressOf(peer), "f1=00&f2=11");
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->resultCode, resultConnectionLost) << outcome->message;
        EXPECT_NE(outcome->message.find("The connection was broken off"), std::string::npos) << outcome->message;
        // Keeps the loop running for another 200 ms, so that a form sent again in the background
        // would reach the peer and be counted before the check below.
        QEventLoop settle;
        QTimer::singleShot(200, &settle, &QEventLoop::quit);
        settle.exec();
        EXPECT_EQ(peer.requests().size(), post);
    }
    for (const auto& request : peer.requests())
        EXPECT_EQ(request.body, "f1=00&f2=11");
}

TEST_F(FormExchangeTest, ASecondPostWhileOneIsUnderWayIsRefused)
{
    peer.setBehaviour(LoopbackPeer::Behaviour::silent);
    FormExchange formExchange;
    int calls = 0;
    FormExchange::Options options;
    options.useSystemProxy = false;
    options.timeout = std::chrono::milliseconds(200);
    QEventLoop loop;
    ASSERT_TRUE(formExchange.post(
        addressOf(peer), "f1=00",
        [&](const ReplyOutcome&) {
            ++calls;
            loop.quit();
        },
        options));
    EXPECT_TRUE(formExchange.isBusy());
    // The refused post's callback counts as well, so the final count of 1 shows that it was called
    // neither at once nor later.
    EXPECT_FALSE(formExchange.post(
        addressOf(peer), "f1=11", [&](const ReplyOutcome&) { ++calls; }, options));
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(formExchange.isBusy());
}

TEST_F(FormExchangeTest, EndingTheExchangeWhileItRunsCallsNothing)
{
    peer.setBehaviour(LoopbackPeer::Behaviour::silent);
    // Declared outside the block, so that a callback arriving after the exchange is gone would
    // still write to a living variable.
    bool called = false;
    {
        FormExchange formExchange;
        FormExchange::Options options;
        options.useSystemProxy = false;
        formExchange.post(
            addressOf(peer), "f1=00", [&](const ReplyOutcome&) { called = true; }, options);
        QEventLoop loop;
        // Gives the request time to get under way, so that the end of the block destroys an
        // exchange that is waiting for its answer.
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // A second loop after the destruction delivers whatever is still queued; without it a late
    // callback would go unnoticed.
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(called);
}

} // namespace
} // namespace vk
