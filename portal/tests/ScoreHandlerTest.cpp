// SPDX-License-Identifier: GPL-3.0-or-later
// The game's form handler, over real HTTP on loopback.

#include "core/score/FormEncoding.h"

#include "portal/tests/support/PortalHarness.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace vk::portal {
namespace {

using namespace testing;

// Posts score forms to a portal running inside the test program and checks the short text the game
// reads back as well as what the store then holds. Requests go through send, or through postFrom
// when the address in front of a proxy matters, and answerOf turns each reply into a GameAnswer.
// Limits, proxies and timeouts are set in a PortalConfig before the PortalHarness is built from
// it. Time windows are passed by adding to portal.clock(), while the login delay and the idle
// timeout are measured in real time.
struct GameAnswer {
    int code = -1;
    int version = -1;
    QString text;
};

// The answer is three lines: code, version, text. QList::value gives an empty line where the body
// has too few, so a short or foreign body is read without going out of range.
GameAnswer answerOf(const HttpResponse& response)
{
    const QList<QByteArray> lines = response.body.split('\n');
    GameAnswer answer;
    bool ok = false;
    // toInt returns 0 when it fails, and 0 is the code for a registered score. Without the check
    // of ok, an empty body would pass as success.
    answer.code = lines.value(0).toInt(&ok);
    if (!ok)
        answer.code = -1;
    answer.version = lines.value(1).toInt();
    answer.text = QString::fromUtf8(lines.value(2));
    return answer;
}

// The content type is checked here so that refusals are held to it as well as successes. EXPECT is
// used because ASSERT cannot return out of a function that has a result.
GameAnswer send(PortalHarness& portal, const QByteArray& body)
{
    const HttpResponse response = post(portal.port(), "/r0003.asp", body);
    EXPECT_EQ(response.header("Content-Type"), "text/plain; charset=utf-8");
    return answerOf(response);
}

class ScoreHandler : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the portal, its store and its failure
    // counts start afresh with Anna as the only member.
    void SetUp() override
    {
        anna = portal.addMember(QStringLiteral("anna@example.se"), QStringLiteral("Anna"), "hemligt1");
    }

    PortalHarness portal;
    std::int64_t anna = 0;
};

TEST_F(ScoreHandler, RegistersAScoreWithEveryFieldAndTheClientAddress)
{
    // The address is written in another case than the one she registered with. The login must
    // ignore that, while the stored user name keeps the spelling of the form.
    const GameAnswer answer = send(portal, gameBody("Anna@Example.se", "hemligt1", 447, 83000));
    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.version, 1);
    EXPECT_EQ(answer.text, QStringLiteral("Din poäng har registrerats/Your score has been registered"));
    const auto stored = portal.store().newestScoreOf(anna);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->userName, QStringLiteral("Anna@Example.se"));
    EXPECT_EQ(stored->score, 447);
    EXPECT_EQ(stored->gameTime, 83000);
    EXPECT_EQ(stored->lifetimePlayTime, 900000);
    EXPECT_EQ(stored->speedCount, 12345);
    EXPECT_EQ(stored->processorName, QStringLiteral("CPU INTEL PENTIUM"));
    EXPECT_EQ(stored->checksum, 0xDEADBEEFu);
    EXPECT_EQ(stored->fileLength, 123456u);
    EXPECT_EQ(stored->scoreAndUserName, QStringLiteral("447Anna@Example.se"));
    // 123456 + 447 = 123903, the sum the form must carry in fb for this file length and score.
    EXPECT_EQ(stored->lengthPlusScore, 123456 + 447);
    EXPECT_EQ(stored->registeredAt, portal.clock());
    EXPECT_EQ(stored->clientAddress, QStringLiteral("127.0.0.1"));
}

TEST_F(ScoreHandler, AnswersTheCodesTheGameReactsTo)
{
    // Code 2 means no such member and code 3 a wrong password. Neither may leave a score behind,
    // which the count of 0 below confirms.
    EXPECT_EQ(send(portal, gameBody("bertil@example.se", "hemligt1", 10)).code, 2);
    const GameAnswer wrong = send(portal, gameBody("anna@example.se", "hemligt2", 10));
    EXPECT_EQ(wrong.code, 3);
    EXPECT_EQ(wrong.text, QStringLiteral("Fel lösenord/Wrong password"));
    EXPECT_EQ(portal.store().scoreCount(), 0);
    // A password that passed once is checked from memory next time: it must
    // still refuse a wrong one.
    EXPECT_EQ(send(portal, gameBody("anna@example.se", "hemligt1", 10)).code, 0);
    // The right password with one character added, sent after the right one has passed: a
    // comparison that stopped at the shorter length would let it in.
    EXPECT_EQ(send(portal, gameBody("anna@example.se", "hemligt1x", 11)).code, 3);
    EXPECT_EQ(send(portal, gameBody("anna@example.se", "hemligt1", 12)).code, 0);
    EXPECT_GE(portal.server().passwords().cacheHits(), 2);
    // Scores 10 and 12 were accepted and 11 was refused. They differ so that none is taken for a
    // repeat of another.
    EXPECT_EQ(portal.store().scoreCount(), 2);
}

TEST(ScoreHandlerVersion, SecondLineIsTheNewestVersion)
{
    PortalConfig config;
    // Other tests here see version 1 from the default configuration, so 4 shows that the line
    // follows the setting.
    config.latestVersion = 4;
    PortalHarness portal(config);
    portal.addMember(QStringLiteral("anna@example.se"), QStringLiteral("Anna"), "hemligt1");
    EXPECT_EQ(send(portal, gameBody("anna@example.se", "hemligt1", 10)).version, 4);
    EXPECT_EQ(send(portal, "f1=00").version, 4) << "on every answer, refusals too";
}

// Changes one field of a good body.
QByteArray withField(const QByteArray& body, const QByteArray& name, const QByteArray& value)
{
    // Works on the encoded body and puts the value in as it stands, so a caller can plant broken
    // hex such as "4G" and must encode proper values itself. The '=' in the match keeps a name
    // from matching a longer one. A name that is not in the body changes nothing.
    QList<QByteArray> parts = body.split('&');
    for (QByteArray& part : parts)
        if (part.startsWith(name + '='))
            part = name + '=' + value;
    return parts.join('&');
}

QByteArray encoded(const std::string& text) { return QByteArray::fromStdString(encodeValue(text)); }

// Most cases start from a good body and break one thing, so code 10 can be traced to that field.
// The text must name the field too, or a player's report would not tell which check failed.
TEST_F(ScoreHandler, AFormThatDoesNotAgreeIsRefusedWithItsOwnCodeAndNothingIsStored)
{
    const QByteArray good = gameBody("anna@example.se", "hemligt1", 447);
    // 52 letters and the 13 characters of "@example.se.x" make 65, one more than a user name may
    // have.
    const std::string name64(52, 'a');
    struct Bad {
        const char* what;
        QByteArray body;
        const char* field;
    };
    const Bad cases[] = {
        {"empty body", "", ""},
        {"f2 not 16", withField(good, "f2", "17"), "f2"},
        {"bad hex", withField(good, "f4", "4G"), "f4"},
        {"odd length", withField(good, "f4", "6E0"), "f4"},
        {"fa disagrees", withField(good, "fa", encoded("448anna@example.se")), "fa"},
        {"fb disagrees", withField(good, "fb", encoded("123904")), "fb"},
        {"score not a number", withField(good, "f4", encoded("44x")), "f4"},
        {"unknown processor", withField(good, "f7", encoded("CPU Z80")), "f7"},
        {"missing field", good.left(good.indexOf("&fb=")), "fb"},
        {"repeated field", good + "&f4=" + encoded("1"), "f4"},
        {"user name of 65 characters", gameBody(name64 + "@example.se.x", "hemligt1", 1), "f1"},
        {"empty password", withField(good, "f3", ""), "f3"},
        {"negative score", gameBody("anna@example.se", "hemligt1", -5), "f4"},
        {"negative game time", gameBody("anna@example.se", "hemligt1", 5, -1), "f5"},
    };
    for (const Bad& c : cases) {
        const GameAnswer answer = send(portal, c.body);
        EXPECT_EQ(answer.code, 10) << c.what;
        EXPECT_EQ(answer.version, 1) << c.what;
        EXPECT_TRUE(answer.text.startsWith(QStringLiteral("Formuläret stämmer inte"))) << c.what;
        EXPECT_TRUE(answer.text.contains(QStringLiteral("/The form does not agree"))) << c.what;
        // The empty body has an empty field name here, as no single field is to blame, and the
        // check for a name is left out.
        if (*c.field) {
            EXPECT_TRUE(answer.text.contains(QString::fromLatin1(c.field)))
                << c.what << ": " << answer.text.toStdString();
        }
    }
    EXPECT_EQ(portal.store().scoreCount(), 0);
}

TEST_F(ScoreHandler, AUserNameOf64CharactersIsTaken)
{
    // 53 letters and the 11 characters of "@example.se" make 64, the longest user name taken. The
    // assertion below guards this sum.
    const QString name = QString(53, QLatin1Char('b')) + QStringLiteral("@example.se");
    ASSERT_EQ(name.size(), 64);
    portal.addMember(name, QStringLiteral("Lång"), "hemligt1");
    EXPECT_EQ(send(portal, gameBody(name.toStdString(), "hemligt1", 5)).code, 0);
    // No member has this longer address, yet the answer is 10 and not 2: the form's own limits are
    // applied before the member is looked up.
    EXPECT_EQ(send(portal, gameBody(name.toStdString() + "x", "hemligt1", 5)).code, 10)
        << "65 is more than the game sends";
}

TEST_F(ScoreHandler, HugeAndUnframedBodiesAreRefusedUnreadAndTheServerGoesOn)
{
    const QByteArray huge(10 * 1024 * 1024, 'A');
    const HttpResponse tooLarge = post(portal.port(), "/r0003.asp", "f1=" + huge);
    EXPECT_EQ(tooLarge.status, 413);
    // The refusal carries an HTTP status and also a body in the game's own format, so the game can
    // still read a code from it.
    EXPECT_EQ(answerOf(tooLarge).code, 13);
    // The rest of an unread body would otherwise be taken for the next request on the same
    // connection, so the connection has to end here.
    EXPECT_TRUE(tooLarge.closed || tooLarge.header("Connection") == "close");

    // A well-formed chunked body of five bytes, but with no Content-Length. Status 411 asks for a
    // length instead of reading until the chunks end.
    const HttpResponse chunked = exchange(portal.port(),
                                          "POST /r0003.asp HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: "
                                          "chunked\r\n\r\n5\r\nf1=00\r\n0\r\n\r\n");
    EXPECT_EQ(chunked.status, 411);
    EXPECT_EQ(answerOf(chunked).code, 13);

    // The size limit holds for the registration page as well, where 20000 bytes are already too
    // many.
    const HttpResponse page = post(portal.port(), "/registrera/", QByteArray(20000, 'x'));
    EXPECT_EQ(page.status, 413);

    EXPECT_EQ(send(portal, gameBody("anna@example.se", "hemligt1", 7)).code, 0);
    EXPECT_EQ(portal.store().scoreCount(), 1);
}

// A game that never heard its answer sends the same form again: it was
// stored twice.
TEST_F(ScoreHandler, TheSameFormAgainIsAnsweredZeroAndStoredOnce)
{
    const QByteArray body = gameBody("anna@example.se", "hemligt1", 447);
    EXPECT_EQ(send(portal, body).code, 0);
    // A minute passes between the two copies, so the time of arrival must not be part of what
    // makes two forms the same.
    portal.clock() += 60000;
    EXPECT_EQ(send(portal, body).code, 0);
    EXPECT_EQ(portal.store().scoreCount(), 1);
    EXPECT_EQ(send(portal, gameBody("anna@example.se", "hemligt1", 448)).code, 0) << "another game";
    EXPECT_EQ(portal.store().scoreCount(), 2);
}

// Writes the request out by hand to add the X-Forwarded-For header. Content-Length is taken from
// the body so that the server knows where it ends.
HttpResponse postFrom(PortalHarness& portal, const QByteArray& forwardedFor, const QByteArray& body)
{
    return exchange(portal.port(),
                    "POST /r0003.asp HTTP/1.1\r\nHost: a\r\nX-Forwarded-For: " + forwardedFor +
                        "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

TEST(ScoreHandlerProxies, TheClientIsTakenFromXForwardedForOnlyFromTrustedProxies)
{
    struct Case {
        const char* what;
        std::vector<const char*> trusted;
        QByteArray forwardedFor;
        const char* stored;
    };
    const Case cases[] = {
        {"no proxy is trusted: the header is anyone's", {}, "198.51.100.7", "127.0.0.1"},
        {"the proxy's own entry", {"127.0.0.1"}, "203.0.113.5, 198.51.100.7", "198.51.100.7"},
        {"chained trusted proxies are skipped",
         {"127.0.0.0/8", "10.0.0.0/8"},
         "198.51.100.7, 10.1.2.3",
         "198.51.100.7"},
        {"an IPv6 client", {"127.0.0.1"}, "2001:db8::1", "2001:db8::1"},
        {"garbage ends the chain at the proxy", {"127.0.0.1"}, "198.51.100.7, not-an-address", "127.0.0.1"},
    };
    for (const Case& c : cases) {
        PortalConfig config;
        for (const char* range : c.trusted)
            config.trustedProxies.add(*TrustedProxies::parseRange(QString::fromLatin1(range)));
        PortalHarness portal(config);
        const std::int64_t anna =
            portal.addMember(QStringLiteral("anna@example.se"), QStringLiteral("Anna"), "hemligt1");
        // This must stop the test on failure: without a stored score, the optional dereferenced
        // below would be empty.
        ASSERT_EQ(answerOf(postFrom(portal, c.forwardedFor, gameBody("anna@example.se", "hemligt1", 5))).code, 0)
            << c.what;
        EXPECT_EQ(portal.store().newestScoreOf(anna)->clientAddress, QString::fromLatin1(c.stored)) << c.what;
    }
}

// Behind a proxy everyone shared one address, and one mistyping player
// locked out every login; and anyone could lock a member out with five
// wrong passwords.
// Limits counted in the process, and in the store as processes sharing a
// database count them.
class LoginLimits : public ::testing::TestWithParam<bool> {};

TEST_P(LoginLimits, FailuresAreCountedPerMemberAndAddressNotForTheMemberAlone)
{
    PortalConfig config;
    config.limitsInStore = GetParam();
    config.trustedProxies.add(*TrustedProxies::parseRange(QStringLiteral("127.0.0.1")));
    // One millisecond keeps the guesses below from slowing the test; the length of the delay has a
    // test of its own.
    config.memberFailureDelayMilliseconds = 1;
    config.memberFailureCeiling = 12;
    PortalHarness portal(config);
    portal.addMember(QStringLiteral("anna@example.se"), QStringLiteral("Anna"), "hemligt1");
    portal.addMember(QStringLiteral("bo@example.se"), QStringLiteral("Bo"), "hemligt2");
    const auto code = [&](const QByteArray& from, const std::string& user, const std::string& password, int score) {
        return answerOf(postFrom(portal, from, gameBody(user, password, score))).code;
    };
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(code("203.0.113.66", "anna@example.se", "fel", i), 3);
    // Five failures for this pair of member and address close it, even to the right password.
    EXPECT_EQ(code("203.0.113.66", "anna@example.se", "hemligt1", 100), 11) << "the guesser waits";
    EXPECT_EQ(code("198.51.100.7", "anna@example.se", "hemligt1", 101), 0) << "Anna elsewhere does not";
    EXPECT_EQ(code("203.0.113.66", "bo@example.se", "hemligt2", 102), 0) << "nor another member from that address";

    // Guesses from many addresses only slow the member down, up to a
    // ceiling far above what locks one address out.
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(code("192.0.2." + QByteArray::number(i), "anna@example.se", "fel", i), 3);
    // 5 failures from the first address and 6 from the others make 11, one below the ceiling of
    // 12. Anna's successful login in between has not cleared them, or the ceiling could not be
    // reached further down.
    EXPECT_EQ(code("198.51.100.7", "anna@example.se", "hemligt1", 103), 0) << "still below the ceiling";
    // The first of these is the twelfth failure. Those after it may meet the ceiling themselves,
    // so their codes are not checked.
    for (int i = 6; i < 12; ++i)
        code("192.0.2." + QByteArray::number(i), "anna@example.se", "fel", i);
    EXPECT_EQ(code("198.51.100.7", "anna@example.se", "hemligt1", 104), 11) << "at the ceiling";
}

INSTANTIATE_TEST_SUITE_P(Where, LoginLimits, ::testing::Bool(),
                         [](const auto& inStore) { return inStore.param ? "InTheStore" : "InTheProcess"; });

TEST(ScoreHandlerProxies, ManyFailuresOnOneMemberDelayEachFurtherCheck)
{
    PortalConfig config;
    config.trustedProxies.add(*TrustedProxies::parseRange(QStringLiteral("127.0.0.1")));
    config.memberFailuresBeforeDelay = 2;
    config.memberFailureDelayMilliseconds = 150;
    PortalHarness portal(config);
    portal.addMember(QStringLiteral("anna@example.se"), QStringLiteral("Anna"), "hemligt1");
    // Each wrong guess comes from another address, so no address gets near its own limit and only
    // the member's count grows, to 4.
    for (int i = 0; i < 4; ++i)
        postFrom(portal, "192.0.2." + QByteArray::number(i), gameBody("anna@example.se", "fel", i));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(answerOf(postFrom(portal, "198.51.100.7", gameBody("anna@example.se", "hemligt1", 9))).code, 0);
    // 4 failures less the 2 free ones leave 2, so the wait is at least 300 ms. Only the lower
    // bound is checked, so a slow machine does not fail the test.
    EXPECT_GE(timer.elapsed(), 150 * 2) << "two failures past the free ones: twice the first delay";
}

TEST_F(ScoreHandler, FailedLoginsAreLimitedPerMemberThenForgivenAfterTheWindow)
{
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(send(portal, gameBody("anna@example.se", "fel" + std::to_string(i), 1)).code, 3);
    const GameAnswer locked = send(portal, gameBody("anna@example.se", "hemligt1", 1));
    EXPECT_EQ(locked.code, 11) << "even the right password waits";
    EXPECT_TRUE(locked.text.contains(QStringLiteral("15 min"))) << locked.text.toStdString();
    EXPECT_EQ(portal.store().scoreCount(), 0);
    // Exactly the 15 minutes named in the answer. The lock must be over at that moment, not one
    // millisecond later.
    portal.clock() += 15 * 60 * 1000;
    EXPECT_EQ(send(portal, gameBody("anna@example.se", "hemligt1", 1)).code, 0);
}

TEST_F(ScoreHandler, FailedLoginsAreLimitedPerAddressAcrossMembers)
{
    // Each name is unknown and used once, so only the count for the shared loopback address can
    // build up. Anna has no failures of her own and is still refused below.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(send(portal, gameBody("nobody" + std::to_string(i) + "@example.se", "x", 1)).code, 2);
    EXPECT_EQ(send(portal, gameBody("anna@example.se", "hemligt1", 1)).code, 11);
}

TEST_F(ScoreHandler, OnlyPostIsAnsweredAtTheFormAddress)
{
    // A 405 answer has to name the permitted methods in Allow, as HTTP requires.
    const HttpResponse response = get(portal.port(), "/r0003.asp");
    EXPECT_EQ(response.status, 405);
    EXPECT_EQ(response.header("Allow"), "POST");
}

TEST(PortalConnections, IdleAndSurplusConnectionsAreClosed)
{
    PortalConfig config;
    // 200 ms is short enough to wait for, yet leaves room for the 50 ms pause below, so the first
    // two connections still hold both places when the third arrives.
    config.connections.idleMilliseconds = 200;
    config.connections.maximumConnections = 2;
    PortalHarness portal(config);
    QTcpSocket first;
    QTcpSocket second;
    first.connectToHost(QHostAddress::LocalHost, portal.port());
    second.connectToHost(QHostAddress::LocalHost, portal.port());
    ASSERT_TRUE(spinUntil([&] {
        return first.state() == QAbstractSocket::ConnectedState && second.state() == QAbstractSocket::ConnectedState;
    }));
    // Let the server take both before the third arrives.
    spinUntil([] { return false; }, 50);
    QTcpSocket third;
    third.connectToHost(QHostAddress::LocalHost, portal.port());
    EXPECT_TRUE(spinUntil([&] { return third.state() == QAbstractSocket::UnconnectedState; }, 3000))
        << "a third connection is closed at once";
    EXPECT_TRUE(spinUntil([&] { return first.state() == QAbstractSocket::UnconnectedState; }, 3000))
        << "a connection that sends nothing is closed after its idle time";
    // This request needs a free place itself, so it succeeds only if closed connections are taken
    // off the count.
    EXPECT_EQ(get(portal.port(), "/").status, 200) << "and then there is room again";
}

} // namespace
} // namespace vk::portal
