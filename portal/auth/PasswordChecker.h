// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Password hashing and checking off the server's thread. A full check costs
// a third of a second of one core, and the HTTP server answers everything
// from one thread: the slow work runs in a small pool of its own and its
// answer comes back on the thread that asked.
//
// The game sends the member's password with every score. Once a password
// has passed the full check, a keyed digest of it (under a key that exists
// only in this process's memory) stands in for the next checks of the same
// member until the stored hash changes, so that a member who registers many
// scores pays the full cost once per run of the server.

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace vk::portal {

class PasswordChecker final : public QObject {
    Q_OBJECT
public:
    PasswordChecker(int threads, int maximumPending, int iterations, QObject* parent = nullptr);
    ~PasswordChecker() override;

    int iterations() const { return hashIterations; }

    // False, without calling done, when too many checks are waiting already.
    // Otherwise done(match) is called later on this object's thread.
    bool check(std::int64_t memberId, const QString& record, const std::string& password,
               std::function<void(bool)> done);
    // done(record) with a new salted record for the password.
    bool hash(const std::string& password, std::function<void(QString)> done);
    // After a member's password has changed.
    void forget(std::int64_t memberId);

    int pending() const { return waiting; }
    int cacheHits() const { return hits; }

private:
    std::string digest(const QString& record, const std::string& password) const;
    void remember(std::int64_t memberId, const QString& record, const std::string& password);

    QThreadPool pool;
    int maximumPending;
    int hashIterations;
    int waiting = 0;
    int hits = 0;
    std::string cacheKey;
    std::unordered_map<std::int64_t, std::string> verified;
};

} // namespace vk::portal
