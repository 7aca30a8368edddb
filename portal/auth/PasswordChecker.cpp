// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/auth/PasswordChecker.h"

#include "portal/auth/PasswordHash.h"

#include <QMetaObject>

namespace vk::portal {

namespace {

// Runs password hashing in a thread pool and brings each answer back through a queued call on the
// object's thread. check() first looks for the member's digest in verified: if there is one, it
// decides the answer, and otherwise a pool job does the full verification and remember() stores a
// digest on success. The pool jobs work on copies and leave waiting and verified alone; those
// change on the calling side and in the queued calls, so the public methods belong on the object's
// thread.
constexpr std::size_t cacheKeyBytes = 32;
// Enough for every member of a large club; past it the cache starts afresh.
constexpr std::size_t maximumCachedMembers = 100000;

} // namespace

PasswordChecker::PasswordChecker(int threads, int maximumPending_, int iterations, QObject* parent)
    : QObject(parent), maximumPending(maximumPending_), hashIterations(iterations), cacheKey(randomBytes(cacheKeyBytes))
{
    // A pool with no threads would never start a job, and its callers would never be answered.
    pool.setMaxThreadCount(qMax(1, threads));
}

PasswordChecker::~PasswordChecker() { pool.waitForDone(); }

std::string PasswordChecker::digest(const QString& record, const std::string& password) const
{
    const QByteArray stored = record.toUtf8();
    std::string message(stored.constData(), static_cast<std::size_t>(stored.size()));
    // The NUL marks where the record ends, so that characters cannot move between record and
    // password and still give the same message.
    message += '\0';
    message += password;
    return hmacSha256(cacheKey, message);
}

void PasswordChecker::remember(std::int64_t memberId, const QString& record, const std::string& password)
{
    if (verified.size() >= maximumCachedMembers)
        verified.clear();
    verified[memberId] = digest(record, password);
}

bool PasswordChecker::check(std::int64_t memberId, const QString& record, const std::string& password,
                            std::function<void(bool)> done)
{
    const auto cached = verified.find(memberId);
    if (cached != verified.end()) {
        // The digest covers the stored record too, so a changed password
        // never matches an old entry.
        ++hits;
        const bool match = constantTimeEqual(digest(record, password), cached->second);
        // Queued even though the answer is known, so that done never runs before check() has
        // returned, just as on the slow path.
        QMetaObject::invokeMethod(
            this, [done = std::move(done), match] { done(match); }, Qt::QueuedConnection);
        return true;
    }
    // waiting counts jobs queued or running, for check() and hash() together. Answers from the
    // cache do not pass this limit.
    if (waiting >= maximumPending)
        return false;
    ++waiting;
    const QByteArray stored = record.toUtf8();
    // The destructor waits for the pool, so `this` outlives every job; an
    // answer posted to it after its end is dropped with it.
    pool.start([this, memberId, record, stored, password, done = std::move(done)]() mutable {
        const bool match =
            verifyPassword(password, std::string_view(stored.constData(), static_cast<std::size_t>(stored.size())));
        QMetaObject::invokeMethod(
            this,
            [this, memberId, record, password, match, done = std::move(done)] {
                --waiting;
                if (match)
                    remember(memberId, record, password);
                done(match);
            },
            Qt::QueuedConnection);
    });
    return true;
}

bool PasswordChecker::hash(const std::string& password, std::function<void(QString)> done)
{
    if (waiting >= maximumPending)
        return false;
    ++waiting;
    const int cost = hashIterations;
    pool.start([this, password, cost, done = std::move(done)]() mutable {
        const QString record = QString::fromStdString(hashPassword(password, cost));
        QMetaObject::invokeMethod(
            this,
            [this, record, done = std::move(done)] {
                --waiting;
                done(record);
            },
            Qt::QueuedConnection);
    });
    return true;
}

// Sends the member's next check through the full verification again; an entry left in place would
// go on deciding the answer.
void PasswordChecker::forget(std::int64_t memberId) { verified.erase(memberId); }

} // namespace vk::portal
