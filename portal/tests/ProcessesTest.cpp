// SPDX-License-Identifier: GPL-3.0-or-later
// Whole portal processes: three on one PostgreSQL serving 50 clients while
// one is killed, two judging uploads on one PostgreSQL, and one process
// only on an SQLite file.

#include "portal/auth/PasswordHash.h"
#include "portal/store/Store.h"
#include "portal/tests/support/BlockingClient.h"
#include "portal/tests/support/PortalHarness.h"
#include "portal/tests/support/PortalProcess.h"
#include "portal/tests/support/PostgresServer.h"
#include "portal/tests/support/Recordings.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vk::portal {
namespace {

using namespace testing;

const QString program = QStringLiteral(VK_PORTAL_PROGRAM);

QString databaseOption(const DatabaseAddress& address)
{
    return QStringLiteral("postgresql://%1@%2:%3/%4")
        .arg(address.user, address.host)
        .arg(address.port)
        .arg(address.databaseName);
}

int codeOf(const std::string& body) { return body.empty() ? -1 : std::atoi(body.c_str()); }

std::string memberEmail(int member) { return "spelare" + std::to_string(member) + "@example.se"; }

// Members 0 to count - 1, each with the password "hemligt1".
void addMembers(const DatabaseAddress& address, int count)
{
    QString error;
    auto store = Store::open(address, &error);
    ASSERT_TRUE(store) << error.toStdString();
    for (int m = 0; m < count; ++m)
        ASSERT_EQ(store->addMember(QString::fromStdString(memberEmail(m)), QStringLiteral("Spelare %1").arg(m),
                                   QString::fromStdString(hashPassword("hemligt1", testPasswordIterations)), 0),
                  Store::AddResult::Added);
}

TEST(PortalProcesses, ThreeOnOnePostgresLoseAndDoubleNothingWhenOneIsKilled)
{
    ensureApplication();
    PostgresServer postgres;
    if (!postgres.problem().isEmpty())
        GTEST_SKIP() << "PostgreSQL cannot run here: " << postgres.problem().toStdString();
    const DatabaseAddress address = postgres.newDatabase();
    constexpr int members = 10;
    ASSERT_NO_FATAL_FAILURE(addMembers(address, members));
    std::vector<std::unique_ptr<PortalProcess>> portals;
    for (int p = 0; p < 3; ++p) {
        portals.push_back(std::make_unique<PortalProcess>(program, databaseOption(address)));
        ASSERT_NE(portals.back()->port(), 0) << portals.back()->errors().toStdString();
    }
    const std::vector<int> ports{portals[0]->port(), portals[1]->port(), portals[2]->port()};

    // 50 clients from 50 addresses, each sending its games to one process
    // and, when that one fails them, the same form to the next, as the
    // game does when it gets no answer.
    constexpr int clients = 50;
    constexpr int gamesEach = 12;
    std::mutex lock;
    std::map<int, int> answeredZero; // score -> times answered 0
    std::atomic<int> answered{0};
    std::atomic<int> unanswered{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            int at = c % 3;
            auto client = std::make_unique<BlockingClient>(ports[static_cast<std::size_t>(at)], 10 + c);
            for (int g = 0; g < gamesEach; ++g) {
                const int score = c * 1000 + g + 1;
                const std::string request =
                    scoreRequest(gameBody(memberEmail(c % members), "hemligt1", score).toStdString());
                bool done = false;
                for (int attempt = 0; attempt < 6 && !done; ++attempt) {
                    std::string body;
                    if (client->request(request, body) && codeOf(body) == 0) {
                        std::lock_guard guard(lock);
                        ++answeredZero[score];
                        done = true;
                    } else {
                        at = (at + 1) % 3;
                        client = std::make_unique<BlockingClient>(ports[static_cast<std::size_t>(at)], 10 + c);
                    }
                }
                ++(done ? answered : unanswered);
            }
        });
    }
    // Killed while the others still send: whatever it had taken but not
    // answered is sent again elsewhere.
    while (answered < clients * gamesEach / 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    portals[0]->killHard();
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(unanswered, 0);
    EXPECT_EQ(static_cast<int>(answeredZero.size()), clients * gamesEach);
    QString error;
    auto store = Store::open(address, &error);
    ASSERT_TRUE(store) << error.toStdString();
    QSqlQuery query(store->database());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT score, COUNT(*) FROM scores GROUP BY score")));
    std::map<int, int> stored;
    while (query.next())
        stored[query.value(0).toInt()] = query.value(1).toInt();
    for (const auto& [score, times] : answeredZero)
        EXPECT_EQ(stored[score], 1) << "score " << score << " answered 0 " << times << " times";
    EXPECT_EQ(stored.size(), answeredZero.size()) << "nothing stored that was not sent";

    // The limits are the database's: wrong passwords spread over the two
    // processes left lock that member and address out on both.
    BlockingClient one(ports[1], 200);
    BlockingClient two(ports[2], 200);
    std::string body;
    for (int i = 0; i < 5; ++i) {
        BlockingClient& via = i % 2 ? one : two;
        ASSERT_TRUE(via.request(scoreRequest(gameBody(memberEmail(0), "fel", 90000 + i).toStdString()), body));
        EXPECT_EQ(codeOf(body), 3);
    }
    for (BlockingClient* via : {&one, &two}) {
        ASSERT_TRUE(via->request(scoreRequest(gameBody(memberEmail(0), "hemligt1", 90100).toStdString()), body));
        EXPECT_EQ(codeOf(body), 11) << body;
    }
    BlockingClient elsewhere(ports[1], 201);
    ASSERT_TRUE(elsewhere.request(scoreRequest(gameBody(memberEmail(0), "hemligt1", 90200).toStdString()), body));
    EXPECT_EQ(codeOf(body), 0) << "the member from another address is not locked out";
}

int freePort();

std::string uploadRequest(const std::string& email, const demo::ReplayOutcome& claim, const QByteArray& body)
{
    return "POST /api/v1/runs?score=" + std::to_string(claim.score) +
        "&gametime=" + std::to_string(claim.gamePlayTime) + " HTTP/1.1\r\nHost: localhost\r\n" +
        "Content-Type: application/gzip\r\nAuthorization: Basic " +
        QByteArray(QByteArray::fromStdString(email) + ":hemligt1").toBase64().toStdString() +
        "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body.toStdString();
}

// The value of one series on a metrics page; -1 when it is not there.
double metric(const std::string& page, const std::string& series)
{
    const std::size_t at = page.find('\n' + series + ' ');
    return at == std::string::npos ? -1 : std::atof(page.c_str() + at + series.size() + 2);
}

TEST(PortalProcesses, TwoOnOnePostgresJudgeEveryUploadedRunOnce)
{
    ensureApplication();
    PostgresServer postgres;
    if (!postgres.problem().isEmpty())
        GTEST_SKIP() << "PostgreSQL cannot run here: " << postgres.problem().toStdString();
    const DatabaseAddress address = postgres.newDatabase();
    constexpr int members = 40;
    ASSERT_NO_FATAL_FAILURE(addMembers(address, members));
    // One thread and a short queue each: most uploads wait in the store,
    // and the sweeps of both processes race for the same waiting runs.
    std::vector<std::unique_ptr<PortalProcess>> portals;
    std::vector<int> metricsPorts;
    for (int p = 0; p < 2; ++p) {
        metricsPorts.push_back(freePort());
        portals.push_back(std::make_unique<PortalProcess>(
            program, databaseOption(address),
            QStringList{QStringLiteral("--judge-threads"), QStringLiteral("1"), QStringLiteral("--judge-queue"),
                        QStringLiteral("2"), QStringLiteral("--judge-sweep-ms"), QStringLiteral("15"),
                        QStringLiteral("--metrics-listen"), QStringLiteral("127.0.0.1:%1").arg(metricsPorts.back())}));
        ASSERT_NE(portals.back()->port(), 0) << portals.back()->errors().toStdString();
    }

    const QByteArray recording = lateRecording();
    const demo::ReplayOutcome honest = replayed(recording);
    ASSERT_EQ(honest.end, demo::ReplayEnd::gameOver);
    const QByteArray body = gzipped(recording);
    std::atomic<int> uploaded{0};
    std::vector<std::thread> threads;
    for (int m = 0; m < members; ++m) {
        threads.emplace_back([&, m] {
            // Each member from an address of its own, to either process.
            BlockingClient client(portals[static_cast<std::size_t>(m % 2)]->port(), 10 + m);
            std::string answer;
            const std::string form =
                gameBody(memberEmail(m), "hemligt1", honest.score, static_cast<std::int32_t>(honest.gamePlayTime))
                    .toStdString();
            if (!client.request(scoreRequest(form), answer) || codeOf(answer) != 0)
                return;
            if (client.request(uploadRequest(memberEmail(m), honest, body), answer) &&
                answer.find("\"state\":\"pending\"") != std::string::npos)
                ++uploaded;
        });
    }
    for (auto& thread : threads)
        thread.join();
    ASSERT_EQ(uploaded, members);

    QString error;
    auto store = Store::open(address, &error);
    ASSERT_TRUE(store) << error.toStdString();
    auto countOf = [&](const QString& sql) {
        QSqlQuery query(store->database());
        return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
    };
    ASSERT_TRUE(spinUntil(
        [&] { return countOf(QStringLiteral("SELECT COUNT(*) FROM runs WHERE judged_at > 0")) == members; }, 60000));
    // Whatever a second judge would still do, given the time.
    spinUntil([] { return false; }, 300);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM runs WHERE state = 'verified'")), members);
    EXPECT_EQ(countOf(QStringLiteral("SELECT COUNT(*) FROM runs WHERE claims = 1")), members)
        << "each run taken for judging once";

    // Each verdict given once, by one of the two.
    std::map<int, int> verdicts;
    for (auto& portal : portals) {
        const QString log = portal->errors();
        const QRegularExpression line(QStringLiteral("run=(\\d+) verdict="));
        for (auto match = line.globalMatch(log); match.hasNext();)
            ++verdicts[match.next().captured(1).toInt()];
        EXPECT_FALSE(log.contains(QStringLiteral("was not stored"))) << log.toStdString();
    }
    EXPECT_EQ(static_cast<int>(verdicts.size()), members);
    for (const auto& [run, times] : verdicts)
        EXPECT_EQ(times, 1) << "run " << run;
    double judged = 0;
    for (std::size_t p = 0; p < portals.size(); ++p) {
        BlockingClient operatorClient(metricsPorts[p], 100 + static_cast<int>(p));
        std::string page;
        ASSERT_TRUE(operatorClient.request("GET /metrics HTTP/1.1\r\nHost: a\r\n\r\n", page));
        const double own = metric(page, "vindelkast_portal_runs_judged_total{verdict=\"verified\"}");
        EXPECT_GT(own, 0) << "both processes judge";
        judged += own;
    }
    EXPECT_EQ(judged, members);
}

TEST(PortalProcesses, ASecondProcessOnOneSqliteFileIsRefused)
{
    ensureApplication();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("portal.sqlite"));
    PortalProcess first(program, file);
    ASSERT_NE(first.port(), 0) << first.errors().toStdString();
    PortalProcess second(program, file);
    EXPECT_EQ(second.port(), 0);
    EXPECT_EQ(second.waitForExit(10000), 1);
    EXPECT_TRUE(second.errors().contains(QStringLiteral("SQLite file serves one process only")))
        << second.errors().toStdString();
    first.killHard();
    PortalProcess after(program, file);
    EXPECT_NE(after.port(), 0) << "a killed process leaves no lock behind: " << after.errors().toStdString();
}

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

TEST(PortalProcesses, OperatorsGetHealthMetricsAndOneLogLinePerRequestWithoutSecrets)
{
    ensureApplication();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("portal.sqlite"));
    {
        QString error;
        DatabaseAddress address;
        address.sqlitePath = file;
        auto store = Store::open(address, &error);
        ASSERT_TRUE(store) << error.toStdString();
        ASSERT_EQ(store->addMember(QStringLiteral("anna@example.se"), QStringLiteral("Anna"),
                                   QString::fromStdString(hashPassword("hemligt1", testPasswordIterations)), 0),
                  Store::AddResult::Added);
    }
    const int metricsPort = freePort();
    PortalProcess portal(program, file,
                         {QStringLiteral("--metrics-listen"), QStringLiteral("127.0.0.1:%1").arg(metricsPort)});
    ASSERT_NE(portal.port(), 0) << portal.errors().toStdString();
    BlockingClient player(portal.port(), 30);
    std::string body;
    ASSERT_TRUE(player.request(scoreRequest(gameBody("anna@example.se", "hemligt1", 447).toStdString()), body));
    EXPECT_EQ(codeOf(body), 0);
    ASSERT_TRUE(player.request(scoreRequest(gameBody("anna@example.se", "hemligt2", 448).toStdString()), body));
    EXPECT_EQ(codeOf(body), 3);
    ASSERT_TRUE(player.request("GET /aterstall/?token=SECRETTOKEN HTTP/1.1\r\nHost: a\r\n\r\n", body));
    ASSERT_TRUE(player.request("GET /healthz HTTP/1.1\r\nHost: a\r\n\r\n", body));
    EXPECT_EQ(body, "ok\n");

    BlockingClient operatorClient(metricsPort, 31);
    ASSERT_TRUE(operatorClient.request("GET /metrics HTTP/1.1\r\nHost: a\r\n\r\n", body));
    for (const char* line : {"vindelkast_portal_requests_total{route=\"/r0003.asp\",status=\"200\"} 2",
                             "vindelkast_portal_requests_total{route=\"/aterstall/\",status=\"404\"} 1",
                             "vindelkast_portal_game_answers_total{code=\"3\",reason=\"wrong_password\"} 1",
                             "vindelkast_portal_registrations_total 1", "vindelkast_portal_store_seconds_count "})
        EXPECT_NE(body.find(line), std::string::npos) << line << " in\n" << body;
    ASSERT_TRUE(operatorClient.request("GET /healthz HTTP/1.1\r\nHost: a\r\n\r\n", body));
    EXPECT_EQ(body, "ok\n");
    BlockingClient stranger(portal.port(), 32);
    ASSERT_TRUE(stranger.request("GET /metrics HTTP/1.1\r\nHost: a\r\n\r\n", body));
    EXPECT_EQ(body.find("vindelkast_portal_requests_total"), std::string::npos) << "not on the players' address";

    const QString log = portal.errors();
    EXPECT_TRUE(log.contains(QStringLiteral("method=POST path=/r0003.asp status=200 ms="))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("client=127.0.0.30"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("method=GET path=/aterstall/ status=404"))) << log.toStdString();
    for (const char* secret : {"SECRETTOKEN", "hemligt", "token="})
        EXPECT_FALSE(log.contains(QString::fromLatin1(secret))) << secret << " in the log:\n" << log.toStdString();
}

} // namespace
} // namespace vk::portal
