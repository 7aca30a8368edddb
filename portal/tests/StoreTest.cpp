// SPDX-License-Identifier: GPL-3.0-or-later
// The store's behaviour, the same on SQLite and on a real PostgreSQL server
// that the test starts on loopback.

#include "portal/store/Store.h"

#include "portal/auth/RateLimiter.h"
#include "portal/tests/support/PortalHarness.h"
#include "portal/tests/support/PostgresServer.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace vk::portal {
namespace {

using testing::ensureApplication;
using testing::PostgresServer;

// Runs one set of store tests against both database backends, chosen by the test parameter. SetUp
// prepares an empty database and opens a store on it, and open() can be called again on the same
// address to act as a second process or to try another list of migrations. The helpers member and
// entry make the rows the tests build on. Times are plain numbers passed in by the tests, so
// expiry, stale claims and rate windows are checked to the millisecond without waiting. The last
// test covers settings that only SQLite has.
enum class Backend { Sqlite, Postgres };

// The static is built at the first call, and the fixture calls this only for the Postgres
// parameter, so a run of the SQLite tests alone starts no server.
testing::PostgresServer& postgres()
{
    // One server for the test program; each test gets a database of its own.
    static PostgresServer server;
    return server;
}

class StoreTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        // Qt needs an application object before its database drivers are loaded.
        ensureApplication();
        if (GetParam() == Backend::Postgres) {
            // A machine where the server cannot run skips these tests. Once it does run, a problem
            // in making the database is a failure, so the same check is made again below with an
            // assertion.
            if (!postgres().problem().isEmpty())
                GTEST_SKIP() << "PostgreSQL cannot run here: " << postgres().problem().toStdString();
            address = postgres().newDatabase();
            ASSERT_TRUE(postgres().problem().isEmpty()) << postgres().problem().toStdString();
        } else {
            address.sqlitePath = folder.filePath(QStringLiteral("portal.sqlite"));
        }
        store = open();
        ASSERT_TRUE(store);
    }

    // Returns null on failure and leaves the reason in lastError, which the next call overwrites.
    // Each call makes a new connection to the same database, so a store already open stays usable
    // beside it.
    std::unique_ptr<Store> open(const std::vector<Migration>& migrations = portalMigrations())
    {
        QString error;
        auto opened = Store::open(address, &error, migrations);
        lastError = error;
        return opened;
    }

    // Makes a score whose values sit at the edges of their types. formDigest is left unset, so two
    // entries with equal values are both stored unless a test sets it.
    ScoreEntry entry(std::int64_t member, std::int32_t score, std::int64_t at)
    {
        ScoreEntry e;
        e.memberId = member;
        e.userName = QStringLiteral("anna@example.se");
        e.gameNumber = 16;
        e.score = score;
        // Derived from the score so that tests can work out the game time a row must have: score
        // 600 gives 61600.
        e.gameTime = 61000 + score;
        e.lifetimePlayTime = -5; // it wraps after 24 days of play
        e.speedCount = 12345;
        e.processorName = QStringLiteral("CPU INTEL PENTIUM");
        // All 32 bits set: this comes back as -1 if it is kept as a signed 32-bit number anywhere
        // on the way.
        e.checksum = 0xFFFFFFFFu;
        e.fileLength = 4000000000u;
        e.scoreAndUserName = QString::number(score) + e.userName;
        // File length plus score, wrapped to a signed 32-bit number: 4000000000 - 4294967296 =
        // -294967296. With score 447 it is -294966849.
        e.lengthPlusScore = -294967296 + score;
        e.registeredAt = at;
        e.clientAddress = QStringLiteral("::1");
        return e;
    }

    // For tests that need a member to exist first. The address and the name must both be new to
    // the database, or the expectation fails and the id stays 0.
    std::int64_t member(const QString& email, const QString& name)
    {
        std::int64_t id = 0;
        EXPECT_EQ(store->addMember(email, name, QStringLiteral("hash"), 1000, &id), Store::AddResult::Added);
        return id;
    }

    // Declared before the store, so it is destroyed after it: the database file is closed before
    // its folder is removed.
    QTemporaryDir folder;
    DatabaseAddress address;
    std::unique_ptr<Store> store;
    QString lastError;
};

TEST_P(StoreTest, MembersAreUniqueByAddressAndNameWithoutCase)
{
    // The spaces around the address are removed and the two inside the name become one, while
    // upper and lower case are kept for display.
    const std::int64_t anna = member(QStringLiteral(" Anna@Example.se "), QStringLiteral("Anna  Åberg"));
    const auto found = store->memberByEmail(QStringLiteral("anna@example.SE"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, anna);
    EXPECT_EQ(found->email, QStringLiteral("Anna@Example.se"));
    EXPECT_EQ(found->displayName, QStringLiteral("Anna Åberg"));
    EXPECT_EQ(store->addMember(QStringLiteral("ANNA@example.se"), QStringLiteral("Other"), QStringLiteral("h"), 1),
              Store::AddResult::EmailTaken);
    // The name differs from Anna's in the case of Å as well. SQLite's own case folding covers only
    // ASCII, so a store that leaned on it would let this name through there.
    EXPECT_EQ(
        store->addMember(QStringLiteral("bertil@example.se"), QStringLiteral("anna åBERG"), QStringLiteral("h"), 1),
        Store::AddResult::NameTaken);
    EXPECT_TRUE(store->displayNameTaken(QStringLiteral("ANNA ÅBERG")));
    EXPECT_FALSE(store->memberByEmail(QStringLiteral("nobody@example.se")));
    EXPECT_TRUE(store->setPasswordHash(anna, QStringLiteral("new")));
    EXPECT_EQ(store->memberById(anna)->passwordHash, QStringLiteral("new"));
}

TEST_P(StoreTest, QuotesAndSqlInValuesAreJustText)
{
    // Put into a statement unescaped, this would end the string and drop the table. It has to come
    // back unchanged, character by character.
    const QString name = QStringLiteral("Robert'); DROP TABLE members;--");
    const std::int64_t id = member(QStringLiteral("o'brien@example.se"), name);
    EXPECT_EQ(store->memberById(id)->displayName, name);
    EXPECT_TRUE(store->memberByEmail(QStringLiteral("o'brien@example.se")));
    // As SQL this condition would be true for each member; as text it is an address nobody has.
    EXPECT_FALSE(store->memberByEmail(QStringLiteral("' OR '1'='1")));
}

TEST_P(StoreTest, EveryFieldOfAScoreIsKept)
{
    const std::int64_t anna = member(QStringLiteral("anna@example.se"), QStringLiteral("Anna"));
    const ScoreEntry sent = entry(anna, 447, 5000);
    ASSERT_TRUE(store->addScore(sent));
    const auto stored = store->newestScoreOf(anna);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->userName, sent.userName);
    EXPECT_EQ(stored->gameNumber, 16);
    EXPECT_EQ(stored->score, 447);
    EXPECT_EQ(stored->gameTime, sent.gameTime);
    EXPECT_EQ(stored->lifetimePlayTime, -5);
    EXPECT_EQ(stored->speedCount, 12345);
    EXPECT_EQ(stored->processorName, sent.processorName);
    // This and the file length of 4000000000 are above 2147483647, the largest signed 32-bit
    // value. PostgreSQL has no unsigned integer types, so both need a wider column.
    EXPECT_EQ(stored->checksum, 0xFFFFFFFFu);
    EXPECT_EQ(stored->fileLength, 4000000000u);
    EXPECT_EQ(stored->scoreAndUserName, sent.scoreAndUserName);
    EXPECT_EQ(stored->lengthPlusScore, sent.lengthPlusScore);
    EXPECT_EQ(stored->registeredAt, 5000);
    EXPECT_EQ(stored->clientAddress, QStringLiteral("::1"));
    EXPECT_EQ(store->scoreCount(), 1);
}

TEST_P(StoreTest, BestScorePerMemberKeepsTheFirstOfEqualScores)
{
    const std::int64_t anna = member(QStringLiteral("anna@example.se"), QStringLiteral("Anna"));
    const std::int64_t bertil = member(QStringLiteral("bertil@example.se"), QStringLiteral("Bertil"));
    const std::int64_t cecilia = member(QStringLiteral("cecilia@example.se"), QStringLiteral("Cecilia"));
    ASSERT_TRUE(store->addScore(entry(anna, 300, 1)));
    ASSERT_TRUE(store->addScore(entry(bertil, 500, 2)));
    ASSERT_TRUE(store->addScore(entry(anna, 200, 3)));    // lower: not her best
    ASSERT_TRUE(store->addScore(entry(cecilia, 500, 4))); // ties Bertil, later
    ASSERT_TRUE(store->addScore(entry(anna, 600, 5)));    // her new best
    ASSERT_TRUE(store->addScore(entry(bertil, 500, 6)));  // equal to his best: the first stays

    // One row for each member, highest score first, and among equal scores the one registered
    // first. Bertil's 500 from time 2 therefore stands before Cecilia's from time 4.
    const QList<TableRow> best = store->bestScores(10);
    ASSERT_EQ(best.size(), 3);
    EXPECT_EQ(best[0].memberId, anna);
    EXPECT_EQ(best[0].score, 600);
    EXPECT_EQ(best[0].gameTime, 61600);
    EXPECT_EQ(best[1].memberId, bertil);
    // His equal score at time 6 must not replace this one, or he would fall behind Cecilia without
    // having done worse.
    EXPECT_EQ(best[1].registeredAt, 2);
    EXPECT_EQ(best[2].memberId, cecilia);
    EXPECT_EQ(store->bestScores(2).size(), 2);
    EXPECT_EQ(store->rankOf(anna), 1);
    EXPECT_EQ(store->rankOf(bertil), 2);
    EXPECT_EQ(store->rankOf(cecilia), 3);

    // The newest list counts games and not members, so it holds times 6, 5 and 4 with Bertil in it
    // twice.
    const QList<TableRow> newest = store->newestScores(3);
    ASSERT_EQ(newest.size(), 3);
    EXPECT_EQ(newest[0].registeredAt, 6);
    EXPECT_EQ(newest[2].registeredAt, 4);
    EXPECT_EQ(store->scoreCount(), 6);
    // A member who has not played has no best score at all, rather than one of 0.
    EXPECT_FALSE(store->bestScoreOf(member(QStringLiteral("d@example.se"), QStringLiteral("D"))));
}

TEST_P(StoreTest, AScoreForNoMemberIsRefusedAndLeavesNothing)
{
    // The database is new and no member has the id 999. Neither the score nor a best score for
    // that id may remain.
    EXPECT_FALSE(store->addScore(entry(999, 10, 1)));
    EXPECT_EQ(store->scoreCount(), 0);
    EXPECT_TRUE(store->bestScores(10).isEmpty());
    // The store goes on working after a failed transaction.
    ASSERT_TRUE(store->addScore(entry(member(QStringLiteral("a@example.se"), QStringLiteral("A")), 10, 1)));
    EXPECT_EQ(store->scoreCount(), 1);
}

TEST_P(StoreTest, ABatchOfScoresIsCommittedWholeOrNotAtAll)
{
    const std::int64_t anna = member(QStringLiteral("anna@example.se"), QStringLiteral("Anna"));
    // The highest score is in the middle, so taking the first or the last of the batch as the best
    // would be noticed.
    ASSERT_TRUE(store->addScores({entry(anna, 1, 1), entry(anna, 9, 2), entry(anna, 5, 3)}));
    EXPECT_EQ(store->scoreCount(), 3);
    EXPECT_EQ(store->bestScoreOf(anna)->score, 9);
    // The 50 is valid by itself and would be Anna's new best. The unknown member after it makes
    // the whole batch roll back, including that change.
    EXPECT_FALSE(store->addScores({entry(anna, 50, 4), entry(999, 60, 5)}));
    EXPECT_EQ(store->scoreCount(), 3);
    EXPECT_EQ(store->bestScoreOf(anna)->score, 9) << "the best score of a failed batch is not kept either";
}

// Several members in one batch: each best is what one score after the
// other would have left, beside bests from before the batch.
TEST_P(StoreTest, ABatchOfManyMembersKeepsEachOnesBest)
{
    const std::int64_t anna = member(QStringLiteral("anna@example.se"), QStringLiteral("Anna"));
    const std::int64_t bertil = member(QStringLiteral("bertil@example.se"), QStringLiteral("Bertil"));
    const std::int64_t cecilia = member(QStringLiteral("cecilia@example.se"), QStringLiteral("Cecilia"));
    const std::int64_t david = member(QStringLiteral("david@example.se"), QStringLiteral("David"));
    ASSERT_TRUE(store->addScore(entry(anna, 300, 1)));
    ASSERT_TRUE(store->addScore(entry(david, 100, 2)));
    // Anna's 200 is below her earlier 300, and David's 700 beats his earlier 100. Bertil's best,
    // 400, lies between two lower ones, and Cecilia's two scores of 250 tie, so the one from time
    // 12 stays. With the two from before, that makes 9 scores.
    ASSERT_TRUE(
        store->addScores({entry(bertil, 100, 10), entry(anna, 200, 11), entry(cecilia, 250, 12), entry(bertil, 400, 13),
                          entry(cecilia, 250, 14), entry(david, 700, 15), entry(bertil, 350, 16)}));
    EXPECT_EQ(store->scoreCount(), 9);

    struct Expected {
        std::int64_t member;
        std::int32_t score;
        std::int64_t registeredAt;
    };
    for (const Expected& want :
         {Expected{anna, 300, 1}, Expected{bertil, 400, 13}, Expected{cecilia, 250, 12}, Expected{david, 700, 15}}) {
        const auto best = store->bestScoreOf(want.member);
        ASSERT_TRUE(best) << want.member;
        EXPECT_EQ(best->score, want.score) << want.member;
        // The game time has to come from the same game as the score, not from another one by that
        // member.
        EXPECT_EQ(best->gameTime, 61000 + want.score) << want.member;
        EXPECT_EQ(best->registeredAt, want.registeredAt) << want.member;
    }
    const QList<TableRow> table = store->bestScores(10);
    ASSERT_EQ(table.size(), 4);
    EXPECT_EQ(table[0].memberId, david);
    EXPECT_EQ(table[1].memberId, bertil);
    EXPECT_EQ(table[2].memberId, anna);
    EXPECT_EQ(table[3].memberId, cecilia);
}

TEST_P(StoreTest, ResetTokensExpireAndWorkOnce)
{
    const std::int64_t anna = member(QStringLiteral("anna@example.se"), QStringLiteral("Anna"));
    // Two tokens that are still good and one that ended at 500, before the time of 1000 used in
    // the resets below.
    ASSERT_TRUE(store->addPasswordReset(QStringLiteral("t1"), anna, 2000));
    ASSERT_TRUE(store->addPasswordReset(QStringLiteral("t2"), anna, 2000));
    ASSERT_TRUE(store->addPasswordReset(QStringLiteral("old"), anna, 500));
    EXPECT_TRUE(store->passwordResetValid(QStringLiteral("t1"), 1999));
    // The end time itself is outside: a token ending at 2000 is good at 1999 and no longer at
    // 2000.
    EXPECT_FALSE(store->passwordResetValid(QStringLiteral("t1"), 2000));
    EXPECT_FALSE(store->resetPassword(QStringLiteral("old"), QStringLiteral("x"), 1000));
    EXPECT_FALSE(store->resetPassword(QStringLiteral("unknown"), QStringLiteral("x"), 1000));
    // A successful reset returns the id of the member it was for; a refused one returns nothing.
    EXPECT_EQ(store->resetPassword(QStringLiteral("t1"), QStringLiteral("newhash"), 1000), anna);
    EXPECT_EQ(store->memberById(anna)->passwordHash, QStringLiteral("newhash"));
    EXPECT_FALSE(store->resetPassword(QStringLiteral("t1"), QStringLiteral("again"), 1000)) << "used up";
    EXPECT_FALSE(store->resetPassword(QStringLiteral("t2"), QStringLiteral("again"), 1000))
        << "a used token ends the member's other tokens";
    // The two refused attempts carried another hash, which must not have been written.
    EXPECT_EQ(store->memberById(anna)->passwordHash, QStringLiteral("newhash"));
}

TEST_P(StoreTest, TheSameFormTwiceIsStoredOnce)
{
    const std::int64_t anna = member(QStringLiteral("anna@example.se"), QStringLiteral("Anna"));
    ScoreEntry first = entry(anna, 42, 1);
    // The digest is set by the caller. It is what the store uses to recognise a form it already
    // has, and the copy below keeps it although the time and address change.
    first.formDigest = formDigestOf(first);
    ScoreEntry again = first;
    again.registeredAt = 99; // the same form, later, from elsewhere
    again.clientAddress = QStringLiteral("192.0.2.9");
    ScoreEntry other = entry(anna, 43, 2);
    other.formDigest = formDigestOf(other);
    // Were the digests equal, the second form would be dropped as a repeat and the counts below
    // would prove nothing.
    ASSERT_NE(first.formDigest, other.formDigest);

    ASSERT_TRUE(store->addScore(first));
    EXPECT_TRUE(store->addScore(again)) << "counts as stored";
    EXPECT_EQ(store->scoreCount(), 1);
    // In one batch too, with a new one between the copies.
    EXPECT_TRUE(store->addScores({again, other, other}));
    EXPECT_EQ(store->scoreCount(), 2);
    EXPECT_EQ(store->bestScoreOf(anna)->score, 43);
}

// Two stores on one database stand for two portal processes: a limit
// reached through one holds through the other.
TEST_P(StoreTest, RateLimitsKeptInTheDatabaseHoldForEveryConnection)
{
    auto other = open();
    ASSERT_TRUE(other) << lastError.toStdString();
    // Three failures within 1000 ms are the limit. Both limiters use the same kind, "login", and
    // differ only in the connection they count through.
    RateLimiter here(3, 1000);
    RateLimiter there(3, 1000);
    here.share(store.get(), "login");
    there.share(other.get(), "login");
    RateLimiter otherKind(3, 1000);
    otherKind.share(other.get(), "reset");

    here.record("anna", 100);
    there.record("anna", 200);
    EXPECT_EQ(there.waitFor("anna", 250), 0) << "two of three";
    here.record("anna", 300);
    // The oldest record, from time 100, leaves the window at 1100, and 1100 - 350 = 750.
    EXPECT_EQ(there.waitFor("anna", 350), 750) << "until the oldest leaves the window";
    EXPECT_EQ(there.count("anna", 350), 3);
    EXPECT_EQ(otherKind.waitFor("anna", 350), 0) << "kinds are apart";
    EXPECT_EQ(there.waitFor("bo", 350), 0) << "keys are apart";
    EXPECT_EQ(here.waitFor("anna", 1100), 0) << "the first has left the window";
    // At 1100 the records of 200 and 300 are still inside the window, so this one makes three
    // again. At 1150 the wait lasts until 1200, when the record of 200 leaves.
    there.record("anna", 1100);
    EXPECT_GT(here.waitFor("anna", 1150), 0);
    there.forget("anna");
    EXPECT_EQ(here.waitFor("anna", 1150), 0) << "forgotten for everyone";
}

TEST_P(StoreTest, ARunIsJudgedByOneConnectionOnlyAndItsBytesAreKept)
{
    auto other = open();
    ASSERT_TRUE(other) << lastError.toStdString();
    const std::int64_t anna = member(QStringLiteral("anna@example.se"), QStringLiteral("Anna"));
    ASSERT_TRUE(store->addScore(entry(anna, 447, 5000)));
    // A run is tied to a registered score by member, score and game time together. The entry above
    // has game time 61447.
    const auto registration = store->registrationOf(anna, 447, 61000 + 447);
    ASSERT_TRUE(registration);
    EXPECT_FALSE(store->registrationOf(anna, 448, 61000 + 447)) << "another score is another registration";

    RunRecord run;
    run.scoreId = *registration;
    run.memberId = anna;
    // The length is given because the bytes contain zeros, at which a constructor from plain text
    // would stop.
    run.demoGzip = QByteArray("\x1f\x8b\0\0\xff\x00binary", 12);
    run.demoHash = QStringLiteral("ab12");
    run.seed = 0xFFFFFFF0u;
    run.uploadedAt = 6000;
    std::int64_t id = 0;
    ASSERT_EQ(store->addRun(run, &id), Store::RunAdded::added) << store->lastError().toStdString();
    // Sent through the other connection, the same run is recognised. The id may be null when the
    // caller does not want it.
    EXPECT_EQ(other->addRun(run, nullptr), Store::RunAdded::alreadyUploaded);

    // The first argument is the stale time: claims made before it count as abandoned. With 0 there
    // can be none, so this run is listed because it has not been claimed at all.
    EXPECT_EQ(other->runsToJudge(0, 10), QList<std::int64_t>{id});
    // Claiming decides which process judges the run. Both may have seen it in their lists, but
    // only one gets true.
    EXPECT_TRUE(other->claimRun(id, 7000));
    EXPECT_FALSE(store->claimRun(id, 7000)) << "taken already";
    // The claim was made at 7000 and only older ones are stale, so 7000 leaves it alone and 7001,
    // below, brings it back.
    EXPECT_TRUE(store->runsToJudge(7000, 10).isEmpty()) << "a fresh claim is left alone";
    // The claiming process never finished: after the stale time it goes
    // back to pending, and one connection takes it again.
    EXPECT_EQ(store->runsToJudge(7001, 10), QList<std::int64_t>{id});
    EXPECT_TRUE(store->claimRun(id, 8000));
    EXPECT_FALSE(other->claimRun(id, 8000));
    EXPECT_TRUE(store->finishRun(id, true, QStringLiteral("fine"), 3, 9000));
    // The first verdict stands: the run must still be verified with reason "fine" when it is read
    // back.
    EXPECT_FALSE(other->finishRun(id, false, QStringLiteral("late"), 3, 9100)) << "judged already";

    const auto stored = other->runById(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->demoGzip, run.demoGzip);
    EXPECT_EQ(stored->seed, run.seed);
    EXPECT_EQ(stored->state, RunState::verified);
    EXPECT_EQ(stored->reason, QStringLiteral("fine"));
    EXPECT_EQ(stored->claims, 2) << "taken twice: once by the process that died, once after";
    EXPECT_EQ(stored->coreVersion, 3);
    // The run was sent without these two values. They are read from the registration it belongs
    // to.
    EXPECT_EQ(stored->claimedScore, 447);
    EXPECT_EQ(stored->claimedGameTime, 61000 + 447);
    // The stale time is far past both claims, yet a judged run does not come back.
    EXPECT_TRUE(other->runsToJudge(1'000'000, 10).isEmpty());
}

TEST_P(StoreTest, TheVerifiedTableHoldsEachMembersBestProvenScore)
{
    const std::int64_t anna = member(QStringLiteral("anna@example.se"), QStringLiteral("Anna"));
    const std::int64_t bo = member(QStringLiteral("bo@example.se"), QStringLiteral("Bo"));
    // Anna: 50 and 40 proven, 90 not; Bo: 60 unproven only.
    const struct {
        std::int64_t member;
        std::int32_t score;
        bool proven;
    } games[] = {{anna, 40, true}, {anna, 50, true}, {anna, 90, false}, {bo, 60, false}};
    std::int64_t at = 1000;
    // Keyed by score, which works because the four games have different scores.
    std::map<std::int32_t, std::int64_t> runOf;
    for (const auto& game : games) {
        ASSERT_TRUE(store->addScore(entry(game.member, game.score, at)));
        RunRecord run;
        // The game time follows the rule in entry(). Without a registration there would be nothing
        // to dereference here.
        run.scoreId = *store->registrationOf(game.member, game.score, 61000 + game.score);
        run.memberId = game.member;
        run.demoGzip = "x";
        run.uploadedAt = at++;
        std::int64_t id = 0;
        ASSERT_EQ(store->addRun(run, &id), Store::RunAdded::added);
        ASSERT_TRUE(store->claimRun(id, at));
        ASSERT_TRUE(store->finishRun(id, game.proven, QString(), 1, at));
        runOf[game.score] = id;
    }
    // Without the filter each member's best counts, proven or not: 90 for Anna and 60 for Bo.
    const QList<TopRow> all = store->topScores(10, false);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].score, 90);
    EXPECT_EQ(all[0].verifiedRun, 0) << "Anna's best is not proven";
    EXPECT_EQ(all[1].displayName, QStringLiteral("Bo"));
    // With the filter Anna falls back to the better of her two proven scores, 50, together with
    // the run that proves it, and Bo is left out.
    const QList<TopRow> proven = store->topScores(10, true);
    ASSERT_EQ(proven.size(), 1);
    EXPECT_EQ(proven[0].displayName, QStringLiteral("Anna"));
    EXPECT_EQ(proven[0].score, 50);
    EXPECT_EQ(proven[0].verifiedRun, runOf[50]);
}

TEST_P(StoreTest, MigrationsRunOnceAndKeepTheData)
{
    const std::int64_t anna = member(QStringLiteral("anna@example.se"), QStringLiteral("Anna"));
    ASSERT_TRUE(store->addScore(entry(anna, 42, 1)));
    // Closes the connection, so the next open has to find the schema version in the database
    // itself.
    store.reset();

    // Opening again applies nothing.
    store = open();
    ASSERT_TRUE(store) << lastError.toStdString();
    const int latest = portalMigrations().back().version;
    QString error;
    EXPECT_EQ(schemaVersion(store->database(), &error), latest);
    store.reset();

    // A later step on top of the data of the others.
    std::vector<Migration> later = portalMigrations();
    // The step must carry the version after the latest one. It alters a table that already holds a
    // row, which has to survive.
    later.push_back(
        {latest + 1, QStringLiteral("a column"), {QStringLiteral("ALTER TABLE scores ADD COLUMN note TEXT")}});
    store = open(later);
    ASSERT_TRUE(store) << lastError.toStdString();
    EXPECT_EQ(schemaVersion(store->database(), &error), latest + 1);
    EXPECT_EQ(store->bestScoreOf(anna)->score, 42);
    store.reset();

    // This portal does not know that step and refuses the database.
    EXPECT_FALSE(open());
    EXPECT_TRUE(lastError.contains(QStringLiteral("newer"))) << lastError.toStdString();
}

TEST_P(StoreTest, AFailingMigrationStepLeavesNothingBehind)
{
    // The fixture has already brought the database to the latest version, so only the broken step
    // is left to run.
    store.reset();
    const int latest = portalMigrations().back().version;
    std::vector<Migration> broken = portalMigrations();
    // The first statement succeeds and the second cannot. Both databases can roll back a CREATE
    // TABLE, so the whole step has to be undone.
    broken.push_back({latest + 1,
                      QStringLiteral("half a step"),
                      {QStringLiteral("CREATE TABLE extra (id INTEGER)"), QStringLiteral("THIS IS NOT SQL")}});
    EXPECT_FALSE(open(broken));
    EXPECT_TRUE(lastError.contains(QStringLiteral("step %1").arg(latest + 1))) << lastError.toStdString();
    // The failed attempt must not have raised the version either, or the portal's own list would
    // now be refused as too old.
    store = open();
    ASSERT_TRUE(store) << lastError.toStdString();
    QString error;
    EXPECT_EQ(schemaVersion(store->database(), &error), latest);
    EXPECT_FALSE(store->database().tables().contains(QStringLiteral("extra")));
}

// The generator names each run after its backend instead of a number, so a failure shows at once
// which database it was.
INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& backend) { return backend.param == Backend::Sqlite ? "Sqlite" : "Postgres"; });

TEST(SqliteStore, FileIsPrivateAndWritesAheadInWalMode)
{
    ensureApplication();
    QTemporaryDir folder;
    DatabaseAddress address;
    // The folders sub and dir do not exist in the new temporary folder, so opening the store has
    // to create them.
    address.sqlitePath = folder.filePath(QStringLiteral("sub/dir/portal.sqlite"));
    QString error;
    auto store = Store::open(address, &error);
    ASSERT_TRUE(store) << error.toStdString();
    // Keeps only the read bits for group and others, and neither may be set.
    EXPECT_EQ(QFile::permissions(address.sqlitePath) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    QSqlQuery query(store->database());
    ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("wal"));
    // SQLite stores the journal mode in the file, but this setting belongs to the connection. It
    // has to be asked through the store's own connection, since a new one would show its own
    // default.
    ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA synchronous")) && query.next());
    EXPECT_EQ(query.value(0).toInt(), 2) << "FULL: a commit is on disk before its answer";
}

} // namespace
} // namespace vk::portal
