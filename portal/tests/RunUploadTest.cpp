// SPDX-License-Identifier: GPL-3.0-or-later
// Uploads of recorded games over loopback HTTP, and the verdicts of their
// replays.

#include "platform/gzip/GzipStream.h"

#include "portal/tests/support/PortalHarness.h"
#include "portal/tests/support/PostgresServer.h"
#include "portal/tests/support/Recordings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace vk::portal {
namespace {

using namespace testing;

// Credentials for HTTP Basic authentication: the Base64 form of email, colon and password.
QByteArray basic(const QByteArray& email, const QByteArray& password)
{
    return "Basic " + (email + ':' + password).toBase64();
}

// Sends the body exactly as given, so a caller has to gzip it first, or leaves that out to test
// the refusal. An empty authorization drops the header altogether. The default login is that of
// the member the fixture adds.
HttpResponse upload(quint16 port, const QByteArray& query, const QByteArray& body,
                    const QByteArray& authorization = basic("anna@example.se", "hemligt1"))
{
    QByteArray request = "POST /api/v1/runs" + query + " HTTP/1.1\r\nHost: localhost\r\n" +
        "Content-Type: application/gzip\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (!authorization.isEmpty())
        request += "Authorization: " + authorization + "\r\n";
    return exchange(port, request + "\r\n" + body);
}

// Gives an empty string when the body is not JSON or has no error field, so a comparison with an
// expected code then fails and nothing crashes.
QString errorOf(const HttpResponse& response)
{
    return QJsonDocument::fromJson(response.body).object().value(QStringLiteral("error")).toString();
}

// Names the registration an upload belongs to; both values must equal those sent with the form.
QByteArray queryFor(std::int32_t score, std::uint32_t gameTime)
{
    return "?score=" + QByteArray::number(score) + "&gametime=" + QByteArray::number(gameTime);
}

// Registers the claim with the game's own form, uploads the recording for
// it, and waits for its verdict.
std::optional<RunRecord> registerAndUpload(PortalHarness& portal, const QByteArray& recording, std::int32_t score,
                                           std::uint32_t gameTime)
{
    const HttpResponse form = post(portal.port(), "/r0003.asp",
                                   gameBody("anna@example.se", "hemligt1", score, static_cast<std::int32_t>(gameTime)));
    EXPECT_TRUE(form.body.startsWith("0\n")) << form.body.toStdString();
    // Read before the upload, because the verdict may be given before the answer has been handled
    // here. The wait below looks for one verdict more, so no other run may be waiting on this
    // portal.
    const int before = portal.server().verdictsGiven();
    const HttpResponse answer = upload(portal.port(), queryFor(score, gameTime), gzipped(recording));
    // These are EXPECT checks because ASSERT returns without a value and cannot be used in a
    // function that returns one. After a failure the caller may therefore get a run that is still
    // pending, or none.
    EXPECT_EQ(answer.status, 202) << answer.body.toStdString();
    const QJsonObject reply = QJsonDocument::fromJson(answer.body).object();
    EXPECT_EQ(reply.value(QStringLiteral("state")).toString(), QStringLiteral("pending"));
    EXPECT_TRUE(spinUntil([&] { return portal.server().verdictsGiven() > before; }, 30000));
    return portal.store().runById(reply.value(QStringLiteral("run")).toInteger());
}

class RunUpload : public ::testing::Test {
protected:
    // The portal takes its configuration when it is built, so a derived fixture passes its own
    // through here.
    explicit RunUpload(PortalConfig config = {}) : portal(config)
    {
        anna = portal.addMember(QStringLiteral("anna@example.se"), QStringLiteral("Anna"), "hemligt1");
    }

    PortalHarness portal;
    // The member id behind the default login of upload().
    std::int64_t anna = 0;
};

TEST_F(RunUpload, ARecordingWithLateTicksProvesItsRegistration)
{
    const QByteArray recording = lateRecording();
    // The claim is taken from a replay made here, so form and recording agree by construction and
    // the test needs no fixed score.
    const demo::ReplayOutcome honest = replayed(recording);
    ASSERT_EQ(honest.end, demo::ReplayEnd::gameOver);

    const auto run = registerAndUpload(portal, recording, honest.score, honest.gamePlayTime);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->state, RunState::verified) << run->reason.toStdString();
    // Read from the recording itself, which carries the line "# seed: 2"; the upload never states
    // it.
    EXPECT_EQ(run->seed, 2u);
    EXPECT_EQ(run->coreVersion, demo::rulesVersion);
    EXPECT_EQ(run->memberId, anna);
    EXPECT_EQ(run->demoHash.size(), 64);
    QByteArray stored;
    // Compared after inflating, since the recording is what must survive unchanged.
    ASSERT_EQ(inflateGzip(run->demoGzip, 1 << 20, stored), InflateResult::ok);
    EXPECT_EQ(stored, recording);
}

TEST_F(RunUpload, TamperedRunsStayUnverifiedWithTheirReason)
{
    const QByteArray recording = lateRecording();
    const demo::ReplayOutcome honest = replayed(recording);
    // The reason is a piece of text that the stored reason has to contain, not the whole of it.
    struct Case {
        const char* what;
        QByteArray recording;
        std::int32_t score;
        const char* reason;
    };
    // Each case on a portal of its own: the same form twice is one
    // registration, which takes one recording.
    const Case cases[] = {
        {"one key changed", replaced(recording, "\n169 DF", "\n169 D"), honest.score, ""},
        {"a score raised in the form", recording, honest.score + 3, "scored"},
        {"another seed", replaced(recording, "# seed: 2", "# seed: 9"), honest.score, ""},
    };
    // The first and last case alter the recording under an honest claim; the middle one keeps the
    // recording and claims 3 points too many. All three uploads are accepted with 202, as the
    // replay is what finds them out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PortalHarness own;
        own.addMember(QStringLiteral("anna@example.se"), QStringLiteral("Anna"), "hemligt1");
        const auto run = registerAndUpload(own, c.recording, c.score, honest.gamePlayTime);
        ASSERT_TRUE(run);
        EXPECT_EQ(run->state, RunState::unverified);
        EXPECT_FALSE(run->reason.isEmpty());
        EXPECT_TRUE(run->reason.contains(QLatin1String(c.reason))) << run->reason.toStdString();
        // The reason is stored with the run and must not carry the member's password.
        EXPECT_FALSE(run->reason.contains(QLatin1String("hemligt1")));
    }
}

TEST_F(RunUpload, WhatCannotBeTakenIsRefusedWithAClearCodeAndNothingIsStored)
{
    const QByteArray recording = lateRecording();
    const demo::ReplayOutcome honest = replayed(recording);
    // A real registration exists from the start, so the rows about bodies and logins are refused
    // for those faults and not for want of a registration.
    ASSERT_TRUE(
        post(portal.port(), "/r0003.asp",
             gameBody("anna@example.se", "hemligt1", honest.score, static_cast<std::int32_t>(honest.gamePlayTime)))
            .body.startsWith("0\n"));
    portal.addMember(QStringLiteral("bo@example.se"), QStringLiteral("Bo"), "hemligt2");
    const QByteArray query = queryFor(honest.score, honest.gamePlayTime);
    const QByteArray good = gzipped(recording);
    // 300 KiB against a limit of 256 KiB. It is sent as it is, without gzip, because its size
    // alone has to get it refused.
    QByteArray noise(300 * 1024, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(QRandomGenerator::global()->generate());
    struct Case {
        const char* what;
        QByteArray query;
        QByteArray body;
        QByteArray authorization;
        int status;
        const char* code;
    };
    const QByteArray login = basic("anna@example.se", "hemligt1");
    // The 8 MiB of one repeated character shrink to some kilobytes, so they pass the limit on the
    // body and have to be stopped while inflating. The tick 9223372036854775807 is the largest
    // signed 64-bit number, where any further addition would overflow. Another member's
    // registration gets the same answer as one that does not exist, so Bo cannot learn what Anna
    // has registered.
    const Case cases[] = {
        {"plain text", query, recording, login, 400, "not_gzip"},
        {"a gzip stream cut short", query, good.left(good.size() / 2), login, 400, "corrupt_gzip"},
        {"bytes after the stream", query, good + "more", login, 400, "corrupt_gzip"},
        {"a small body that inflates past the bound", query, gzipped(QByteArray(8 << 20, '#')), login, 413,
         "recording_too_large"},
        // Refused as it starts to arrive, before the portal reads it.
        {"a body over 256 KiB", query, noise, login, 413, ""},
        {"no recording inside", query, gzipped("this is no recording\n"), login, 400, "unreadable_recording"},
        {"a tick beyond any game", query, gzipped("# seed: 1\n0 -\n9223372036854775807 R\n"), login, 400,
         "unreadable_recording"},
        {"no seed", query, gzipped("0 -\n5 R\n"), login, 400, "recording_without_seed"},
        {"no login", query, good, "", 401, "login_required"},
        {"a login that is not Basic", query, good, "Bearer abc", 401, "login_required"},
        {"a wrong password", query, good, basic("anna@example.se", "fel"), 401, "login_failed"},
        {"no such member", query, good, basic("cilla@example.se", "hemligt1"), 401, "login_failed"},
        {"another member's registration", query, good, basic("bo@example.se", "hemligt2"), 404, "no_such_registration"},
        {"no registration named", "", good, login, 400, "registration_not_named"},
        {"a negative score", "?score=-1&gametime=5", good, login, 400, "registration_not_named"},
        {"a score never registered", queryFor(honest.score + 1, honest.gamePlayTime), good, login, 404,
         "no_such_registration"},
    };
    // The rows share one portal and therefore its upload limits. Many more of them could be
    // answered with 429 in place of the expected status.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HttpResponse response = upload(portal.port(), c.query, c.body, c.authorization);
        EXPECT_EQ(response.status, c.status) << response.body.toStdString();
        // With an empty code the first character is the terminator, and the status alone is
        // checked.
        if (*c.code) {
            EXPECT_EQ(errorOf(response), QLatin1String(c.code));
            EXPECT_EQ(response.header("Content-Type"), "application/json");
        }
        // HTTP requires a 401 to name the scheme by which the client can log in.
        if (c.status == 401) {
            EXPECT_TRUE(response.header("WWW-Authenticate").startsWith("Basic"));
        }
    }
    // None of the refused uploads left a run waiting for a replay.
    EXPECT_TRUE(portal.store().runsToJudge(0, 10).isEmpty());
    EXPECT_EQ(get(portal.port(), "/api/v1/runs").status, 405);

    // The honest upload after all of that, and once only.
    EXPECT_EQ(upload(portal.port(), query, good).status, 202);
    // The refusals above did not use up the registration, but the accepted upload did, so the same
    // request now meets a conflict.
    const HttpResponse again = upload(portal.port(), query, good);
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(errorOf(again), QStringLiteral("already_uploaded"));
}

// The value of one series on the metrics page; -1 when it is not there.
double metric(const QByteArray& page, const QByteArray& series)
{
    // The space after the name keeps a series from matching a longer one that begins the same way.
    // The value is what follows that space, hence size() + 1.
    for (const QByteArray& line : page.split('\n'))
        if (line.startsWith(series + ' '))
            return line.mid(series.size() + 1).toDouble();
    return -1;
}

TEST_F(RunUpload, MetricsCountUploadsTheirVerdictsAndTheTimeOfTheReplays)
{
    const QByteArray recording = lateRecording();
    const demo::ReplayOutcome honest = replayed(recording);
    // The first lines only: the keys run out long before the game is over.
    const QByteArray unfinished = recording.left(recording.indexOf("\n213 ") + 1);
    // One run for each verdict: the honest claim is verified, 3 points more is mismatched, and the
    // recording without an end is failed. The claims differ because a registration takes one
    // recording.
    ASSERT_TRUE(registerAndUpload(portal, recording, honest.score, honest.gamePlayTime));
    ASSERT_TRUE(registerAndUpload(portal, recording, honest.score + 3, honest.gamePlayTime));
    ASSERT_TRUE(registerAndUpload(portal, unfinished, 5, 5000));
    // Two refusals against the first registration: a body that is not gzip, which is turned down
    // before the registration matters, and then a proper one that comes too late.
    EXPECT_EQ(upload(portal.port(), queryFor(honest.score, honest.gamePlayTime), recording).status, 400);
    EXPECT_EQ(upload(portal.port(), queryFor(honest.score, honest.gamePlayTime), gzipped(recording)).status, 409);

    const QByteArray page = portal.server().metricsPage();
    struct Expected {
        const char* series;
        double value;
    };
    // The uploads add up: 3 accepted, 1 not gzip and 1 already uploaded make 5 received. Only the
    // accepted ones are replayed, so the histogram counts 3. The queue is 0 because
    // registerAndUpload waited for each verdict.
    const Expected expected[] = {
        {"vindelkast_portal_uploads_received_total", 5},
        {"vindelkast_portal_uploads_total{code=\"accepted\"}", 3},
        {"vindelkast_portal_uploads_total{code=\"not_gzip\"}", 1},
        {"vindelkast_portal_uploads_total{code=\"already_uploaded\"}", 1},
        {"vindelkast_portal_runs_judged_total{verdict=\"verified\"}", 1},
        {"vindelkast_portal_runs_judged_total{verdict=\"mismatched\"}", 1},
        {"vindelkast_portal_runs_judged_total{verdict=\"failed\"}", 1},
        {"vindelkast_portal_judge_queue", 0},
        {"vindelkast_portal_judge_seconds_count", 3},
        {"vindelkast_portal_judge_seconds_bucket{le=\"+Inf\"}", 3},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(metric(page, e.series), e.value) << e.series;
    EXPECT_GT(metric(page, "vindelkast_portal_judge_seconds_sum"), 0) << "the replays took some time";
    EXPECT_LE(metric(page, "vindelkast_portal_judge_seconds_bucket{le=\"0.001\"}"),
              metric(page, "vindelkast_portal_judge_seconds_bucket{le=\"5\"}"))
        << "the buckets are cumulative";
    // The histogram has many series but must be declared once.
    EXPECT_EQ(page.count("# TYPE vindelkast_portal_judge_seconds histogram"), 1);
}

TEST(RunMetrics, TheQueueGaugeCountsReplaysNotYetAnswered)
{
    PortalMetrics metrics;
    // The queue length is handed in at rendering; the metrics object does not count it itself.
    PortalMetrics::Gauges gauges;
    gauges.queuedReplays = 7;
    EXPECT_EQ(metric(metrics.render(gauges), "vindelkast_portal_judge_queue"), 7);
    metrics.countVerdict(VerdictKind::verified, 0.02);
    metrics.countVerdict(VerdictKind::failed, 3.0);
    const QByteArray page = metrics.render({});
    // 0.02 seconds lies above 0.01 and below 0.025, and 3.0 below 5, so the cumulative buckets
    // read 0, 1 and 2. The sum is compared with a small tolerance, as it has been through text and
    // a floating-point addition.
    EXPECT_EQ(metric(page, "vindelkast_portal_judge_seconds_bucket{le=\"0.01\"}"), 0);
    EXPECT_EQ(metric(page, "vindelkast_portal_judge_seconds_bucket{le=\"0.025\"}"), 1);
    EXPECT_EQ(metric(page, "vindelkast_portal_judge_seconds_bucket{le=\"5\"}"), 2);
    EXPECT_DOUBLE_EQ(metric(page, "vindelkast_portal_judge_seconds_sum"), 3.02);
}

// The member's limit is the lower one, so a single member at a single address reaches both in
// turn: the member's at the third upload and the address's at the fourth.
PortalConfig fewUploads()
{
    PortalConfig config;
    config.uploadsPerAddress = 3;
    config.uploadsPerMember = 2;
    return config;
}

class FewUploads : public RunUpload {
protected:
    FewUploads() : RunUpload(fewUploads()) {}
};

TEST_F(FewUploads, UploadsAreLimitedPerMemberAndPerAddress)
{
    const QByteArray body = gzipped(lateRecording());
    // No registration: each upload is refused, but counts.
    EXPECT_EQ(upload(portal.port(), queryFor(1, 1), body).status, 404);
    EXPECT_EQ(upload(portal.port(), queryFor(1, 1), body).status, 404);
    // Two of the address's three are used, so this one is stopped by the member's limit. It still
    // counts for the address, which is then full.
    const HttpResponse member = upload(portal.port(), queryFor(1, 1), body);
    EXPECT_EQ(member.status, 429) << "the member's two are used up";
    EXPECT_EQ(errorOf(member), QStringLiteral("too_many_uploads"));
    // Neither the body nor the missing login would pass, so getting 429 shows that the address is
    // checked before both.
    const HttpResponse address = upload(portal.port(), queryFor(1, 1), "x", "");
    EXPECT_EQ(address.status, 429) << "the address's three are used up, before anything is read";
    EXPECT_GT(address.header("Retry-After").toInt(), 0);
    // The portal's clock counts milliseconds and is moved by hand, here by 61 minutes, so both
    // limits run out without any real waiting.
    portal.clock() += 61 * 60 * 1000;
    EXPECT_EQ(upload(portal.port(), queryFor(1, 1), body).status, 404) << "an hour later";
}

TEST_F(RunUpload, ARunLeftPendingIsJudgedByTheSweep)
{
    const QByteArray recording = lateRecording();
    const demo::ReplayOutcome honest = replayed(recording);
    ASSERT_TRUE(
        post(portal.port(), "/r0003.asp",
             gameBody("anna@example.se", "hemligt1", honest.score, static_cast<std::int32_t>(honest.gamePlayTime)))
            .body.startsWith("0\n"));
    // As a process leaves it that stored the run and stopped before it
    // took it.
    RunRecord run;
    // Dereferenced without a check, which holds because the form above has just made this
    // registration.
    run.scoreId = *portal.store().registrationOf(anna, honest.score, static_cast<std::int32_t>(honest.gamePlayTime));
    run.memberId = anna;
    run.demoGzip = gzipped(recording);
    // Not computed from the recording, yet the run is expected to be verified: the replay of
    // demoGzip decides.
    run.demoHash = QStringLiteral("0");
    run.seed = 2;
    run.uploadedAt = portal.clock();
    std::int64_t id = 0;
    // Written straight to the store, so the server has not been told of the run and has to find it
    // by sweeping.
    ASSERT_EQ(portal.store().addRun(run, &id), Store::RunAdded::added);
    portal.server().sweepRuns();
    ASSERT_TRUE(spinUntil([&] { return portal.server().verdictsGiven() == 1; }, 30000));
    EXPECT_EQ(portal.store().runById(id)->state, RunState::verified);
    portal.server().sweepRuns();
    // The condition never comes true, so this simply spends 200 ms in which a wrong second verdict
    // could arrive.
    spinUntil([] { return false; }, 200);
    EXPECT_EQ(portal.server().verdictsGiven(), 1) << "a judged run is not judged again";
}

// Each row is an array: name, score, game time, and the id of the run that proves the score, or
// null without one.
QJsonArray rowsOf(const HttpResponse& response)
{
    return QJsonDocument::fromJson(response.body).object().value(QStringLiteral("rows")).toArray();
}

TEST_F(RunUpload, TheLiveTableMarksProvenScoresAndHandsOutTheirRecordings)
{
    const QByteArray recording = lateRecording();
    const demo::ReplayOutcome honest = replayed(recording);
    const auto proven = registerAndUpload(portal, recording, honest.score, honest.gamePlayTime);
    ASSERT_TRUE(proven);
    ASSERT_EQ(proven->state, RunState::verified);
    // Bo claims more than his recording plays: first in the table, unproven.
    portal.addMember(QStringLiteral("bo@example.se"), QStringLiteral("Bo"), "hemligt1");
    ASSERT_TRUE(
        post(portal.port(), "/r0003.asp", gameBody("bo@example.se", "hemligt1", 900, 5000)).body.startsWith("0"));
    // Bo sends Anna's recording for his claim of 900 points. It is accepted as an upload, and the
    // replay then fails to bear the claim out.
    const HttpResponse tampered =
        upload(portal.port(), queryFor(900, 5000), gzipped(recording), basic("bo@example.se", "hemligt1"));
    ASSERT_EQ(tampered.status, 202);
    const std::int64_t tamperedRun =
        QJsonDocument::fromJson(tampered.body).object().value(QStringLiteral("run")).toInteger();
    // Anna's verdict and Bo's. Bo's must be in before the table is read, or his row would lack a
    // run merely because it was still pending.
    ASSERT_TRUE(spinUntil([&] { return portal.server().verdictsGiven() == 2; }, 30000));
    // Eight players with 100 to 107 points fill the table to ten rows with Bo and Anna. Anna is
    // expected last, which relies on the score of her recording staying below theirs.
    for (int i = 0; i < 8; ++i) {
        const QString email = QStringLiteral("spelare%1@example.se").arg(i);
        portal.addMember(email, QStringLiteral("Spelare nummer %1").arg(i), "hemligt1");
        ASSERT_TRUE(post(portal.port(), "/r0003.asp", gameBody(email.toStdString(), "hemligt1", 100 + i, 70000))
                        .body.startsWith("0"));
    }

    const HttpResponse top = get(portal.port(), "/api/v1/top?limit=10");
    ASSERT_EQ(top.status, 200);
    EXPECT_EQ(top.header("Content-Type"), "application/json");
    // A full table of ten rows has to fit in 1 KiB, so longer keys or extra columns would show
    // here.
    EXPECT_LE(top.body.size(), 1024) << top.body.toStdString();
    EXPECT_TRUE(top.header("Cache-Control").contains("max-age"));
    const QJsonArray rows = rowsOf(top);
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows[0].toArray()[0].toString(), QStringLiteral("Bo"));
    EXPECT_TRUE(rows[0].toArray()[3].isNull()) << "an unproven score has no run";
    const QJsonArray last = rows[9].toArray();
    EXPECT_EQ(last[0].toString(), QStringLiteral("Anna"));
    EXPECT_EQ(last[1].toInt(), honest.score);
    EXPECT_EQ(last[2].toInt(), static_cast<int>(honest.gamePlayTime));
    EXPECT_EQ(last[3].toInteger(), proven->id);

    const QByteArray tag = top.header("ETag");
    ASSERT_FALSE(tag.isEmpty());
    // The tag is sent back as the client's copy; while the table is unchanged the answer is a bare
    // 304.
    const HttpResponse unchanged = exchange(
        portal.port(), "GET /api/v1/top?limit=10 HTTP/1.1\r\nHost: localhost\r\nIf-None-Match: " + tag + "\r\n\r\n");
    EXPECT_EQ(unchanged.status, 304);
    EXPECT_TRUE(unchanged.body.isEmpty());
    EXPECT_NE(get(portal.port(), "/api/v1/top?limit=3").header("ETag"), tag) << "another table, another tag";
    EXPECT_EQ(rowsOf(get(portal.port(), "/api/v1/top?limit=3")).size(), 3);

    // The limit allows ten, but one score is proven, so Bo's higher claim and the eight without
    // recordings drop out.
    const QJsonArray provenOnly = rowsOf(get(portal.port(), "/api/v1/top?limit=10&verified=1"));
    ASSERT_EQ(provenOnly.size(), 1);
    EXPECT_EQ(provenOnly[0].toArray()[0].toString(), QStringLiteral("Anna"));

    const HttpResponse demo = get(portal.port(), "/api/v1/runs/" + QByteArray::number(proven->id) + "/demo");
    ASSERT_EQ(demo.status, 200);
    EXPECT_EQ(demo.header("Content-Type"), "application/gzip");
    QByteArray inflated;
    ASSERT_EQ(inflateGzip(demo.body, 1 << 20, inflated), InflateResult::ok);
    EXPECT_EQ(inflated, recording);
    // A run that was judged but not verified, an id that was never given out and one that is not a
    // number all get the same 404, so an unproven recording is not handed out.
    for (const QByteArray& path : {"/api/v1/runs/" + QByteArray::number(tamperedRun) + "/demo",
                                   QByteArray("/api/v1/runs/999/demo"), QByteArray("/api/v1/runs/x/demo")})
        EXPECT_EQ(get(portal.port(), path).status, 404) << path.toStdString();
}

TEST(RunJudging, TwoPortalsOnOnePostgresJudgeEachRunOnce)
{
    static PostgresServer postgres;
    if (!postgres.problem().isEmpty())
        GTEST_SKIP() << "PostgreSQL cannot run here: " << postgres.problem().toStdString();
    const DatabaseAddress database = postgres.newDatabase();
    PortalConfig config;
    // Short sweeps on both portals make them reach for the same runs at nearly the same time,
    // which is what the test is about.
    config.runSweepMilliseconds = 10;
    PortalHarness first(config, &database);
    PortalHarness second(config, &database);
    const std::int64_t anna = first.addMember(QStringLiteral("anna@example.se"), QStringLiteral("Anna"), "hemligt1");
    const QByteArray demoGzip = gzipped(lateRecording());
    constexpr int runs = 12;
    for (int score = 1; score <= runs; ++score) {
        // Twelve different scores give twelve registrations, since the same form twice would count
        // as one.
        ASSERT_TRUE(post(first.port(), "/r0003.asp", gameBody("anna@example.se", "hemligt1", score, 5000))
                        .body.startsWith("0\n"));
        RunRecord run;
        run.scoreId = *first.store().registrationOf(anna, score, 5000);
        run.memberId = anna;
        run.demoGzip = demoGzip;
        run.demoHash = QStringLiteral("0");
        run.seed = 2;
        // Added past both servers, so the runs can be found by the sweeps of either. One recording
        // cannot match twelve scores, but here the number of verdicts matters and not their
        // outcome.
        ASSERT_EQ(first.store().addRun(run, nullptr), Store::RunAdded::added);
    }
    const auto given = [&] { return first.server().verdictsGiven() + second.server().verdictsGiven(); };
    // At least, not exactly: a run judged twice could carry the sum past 12 between two looks, and
    // waiting for equality would then time out.
    ASSERT_TRUE(spinUntil([&] { return given() >= runs; }, 60000));
    // Leaves 300 ms for a late second verdict before the exact count is checked.
    spinUntil([] { return false; }, 300);
    EXPECT_EQ(given(), runs) << "a run was judged twice";
    EXPECT_TRUE(first.store().runsToJudge(0, runs).isEmpty());
    // The table is asked as well as the counters: a run taken twice has claims above 1 and drops
    // out of the count, even if just one verdict was reported for it.
    QSqlQuery once(first.store().database());
    ASSERT_TRUE(once.exec(QStringLiteral("SELECT COUNT(*) FROM runs WHERE claims = 1 AND judged_at > 0")));
    ASSERT_TRUE(once.next());
    EXPECT_EQ(once.value(0).toInt(), runs) << "each run taken for judging once";
}

} // namespace
} // namespace vk::portal
