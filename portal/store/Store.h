// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The portal's data: members, registered scores, the best score of each
// member and pending password resets, in SQLite or PostgreSQL through one
// set of parameterised queries. Used from one thread, the one that opened it.

#include "portal/auth/SharedRateEvents.h"
#include "portal/store/DatabaseAddress.h"
#include "portal/store/MemberRecords.h"
#include "portal/store/Migrations.h"
#include "portal/store/RunRecords.h"
#include "portal/store/ScoreRecords.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace vk::portal {

class Store final : public SharedRateEvents {
public:
    ~Store() override;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens (creating an SQLite file and its folder if needed) and brings
    // the schema up to date. Nothing, with the reason, on failure.
    static std::unique_ptr<Store> open(const DatabaseAddress& address, QString* error,
                                       const std::vector<Migration>& migrations = portalMigrations());

    SqlDialect dialect() const { return kind; }
    QSqlDatabase& database() { return db; }

    std::optional<Member> memberByEmail(const QString& email);
    std::optional<Member> memberById(std::int64_t id);

    bool displayNameTaken(const QString& displayName);

    enum class AddResult { Added, EmailTaken, NameTaken, Failed };
    AddResult addMember(const QString& email, const QString& displayName, const QString& passwordHash, std::int64_t now,
                        std::int64_t* id = nullptr);
    bool setPasswordHash(std::int64_t memberId, const QString& passwordHash);

    // True only once the score and the member's best score are committed,
    // or when a score with the same form digest already is.
    bool addScore(const ScoreEntry& entry);
    // All in one transaction: one commit for many scores. Nothing is kept
    // when one of them fails. Entries whose digest is stored already (or
    // comes earlier in the list) are skipped and count as stored.
    bool addScores(const QList<ScoreEntry>& entries);

    // Best score per member (the earlier of equal scores), highest first;
    // verifiedOnly: the best verified score of each member with one.
    QList<TableRow> bestScores(int limit, bool verifiedOnly = false);
    QList<TableRow> newestScores(int limit, bool verifiedOnly = false);
    std::optional<TableRow> bestScoreOf(std::int64_t memberId);
    // The place of a member in the table of best scores, from 1.
    std::optional<int> rankOf(std::int64_t memberId);
    std::int64_t scoreCount();
    std::optional<ScoreEntry> newestScoreOf(std::int64_t memberId);

    bool addPasswordReset(const QString& tokenHash, std::int64_t memberId, std::int64_t expiresAt);
    // Sets the password of the member of an unexpired token and uses up
    // every token of that member, in one transaction; the member's id.
    std::optional<std::int64_t> resetPassword(const QString& tokenHash, const QString& passwordHash, std::int64_t now);
    // Whether the token is known and unexpired, without using it up.
    bool passwordResetValid(const QString& tokenHash, std::int64_t now);

    // Rate-limited events in the database, shared by every process on it.
    // A failing database counts nothing: the limits open rather than
    // refuse everyone.
    std::vector<std::int64_t> rateEvents(const std::string& eventKind, const std::string& key, std::int64_t since,
                                         int limit) override;
    void addRateEvent(const std::string& eventKind, const std::string& key, std::int64_t at) override;
    void removeRateEvents(const std::string& eventKind, const std::string& key) override;
    std::vector<Keyed> rateEventsOfKeys(const std::vector<std::pair<std::string, std::string>>& keys,
                                        std::int64_t since) override;

    // The member's newest registration of this score and game time.
    std::optional<std::int64_t> registrationOf(std::int64_t memberId, std::int32_t score, std::int32_t gameTime);
    enum class RunAdded { added, alreadyUploaded, failed };
    // A pending run for the registration; one per registration.
    RunAdded addRun(const RunRecord& run, std::int64_t* id);
    // Takes a pending run for judging: true for exactly one of the
    // processes that ask at once.
    bool claimRun(std::int64_t id, std::int64_t now);
    // Records the verdict of a run this process claimed.
    bool finishRun(std::int64_t id, bool verified, const QString& reason, int coreVersion, std::int64_t now);
    // Runs nobody is judging: pending ones, and ones claimed before
    // `staleBefore` by a process that has not finished them (it died).
    // Those go back to pending first.
    QList<std::int64_t> runsToJudge(std::int64_t staleBefore, int limit);
    // Best score per member, highest first (the earlier of equal ones);
    // verifiedOnly: the best verified score of each member with one.
    QList<TopRow> topScores(int limit, bool verifiedOnly);
    // The run with the registration's claimed score and game time.
    std::optional<RunRecord> runById(std::int64_t id);

    // Whether the database answers, for a health check.
    bool answers();

    // The last error of the database, for the log.
    QString lastError() const { return error; }

private:
    Store(QSqlDatabase database, SqlDialect dialect);
    bool fail(const QString& text);
    // Runs a prepared query: false when it failed, the failure kept for
    // lastError.
    bool executed(QSqlQuery& query);
    // Runs a prepared query and moves to its first row: false when it
    // failed (the failure kept for lastError) or found nothing.
    bool firstRowOf(QSqlQuery& query);
    // Commits the open transaction; when that fails, rolls it back and
    // keeps why.
    bool committed();
    // Rolls the open transaction back, keeping why the query failed.
    bool abandon(const QSqlQuery& query);
    // The rows of a table of scores: `sql` reads TableRow's columns in
    // order and binds the limit as its only parameter.
    QList<TableRow> tableOf(const QString& sql, int limit);
    bool addScoresTogether(const QList<ScoreEntry>& entries);
    bool registrationHasRun(std::int64_t scoreId);
    // A statement prepared once and kept: on a server, preparing costs a
    // round trip of its own each time. Each use binds anew and ends with
    // finish().
    QSqlQuery& kept(const QString& sql);

    QSqlDatabase db;
    SqlDialect kind;
    QString error;
    int rateEventsAdded = 0;
    std::map<QString, std::unique_ptr<QSqlQuery>> keptQueries;
};

} // namespace vk::portal
