// SPDX-License-Identifier: GPL-3.0-or-later
// The game's form handler: one score per request, answered in the game's
// reply format whatever happens.

#include "core/score/ReceivedForm.h"
#include "core/score/Reply.h"

#include "portal/server/PortalRequest.h"
#include "portal/store/Store.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace vk::portal {

namespace {

// Codes of our own, for answers the game has none for: it shows their text.
constexpr int registered = resultRegistered;
constexpr int noSuchMember = resultNoSuchMember;
constexpr int wrongPassword = resultWrongPassword;
constexpr int formDisagrees = 10;
constexpr int tooManyFailures = 11;
constexpr int notStored = 12;
constexpr int busy = 14;

ScoreEntry entryFor(const ReceivedForm& form, std::int64_t memberId, qint64 now, const QString& address)
{
    ScoreEntry e;
    e.memberId = memberId;
    e.userName = QString::fromUtf8(form.userName.data(), static_cast<qsizetype>(form.userName.size()));
    e.gameNumber = form.gameNumber;
    e.score = form.score;
    e.gameTime = form.gameTime;
    e.lifetimePlayTime = form.lifetimePlayTime;
    e.speedCount = form.speedCount;
    e.processorName = QString::fromStdString(form.processorName);
    e.checksum = form.programChecksum;
    e.fileLength = form.programLength;
    // The two fields that repeat others are kept as the game computes them:
    // the form was refused unless they agreed.
    e.scoreAndUserName = QString::number(form.score) + e.userName;
    e.lengthPlusScore = static_cast<std::int32_t>(form.programLength + static_cast<std::uint32_t>(form.score));
    e.registeredAt = now;
    e.clientAddress = address;
    e.formDigest = formDigestOf(e);
    return e;
}

// What a form that cannot be taken is told, in both languages, naming the
// field at fault.
QString problemText(FormProblem problem, const std::string& field, bool swedish)
{
    const QString name = QString::fromStdString(field);
    switch (problem) {
    case FormProblem::malformedBody:
        return swedish ? QStringLiteral("formuläret går inte att läsa") : QStringLiteral("the form cannot be read");
    case FormProblem::unknownField:
        return swedish ? QStringLiteral("okänt fält %1").arg(name) : QStringLiteral("unknown field %1").arg(name);
    case FormProblem::missingField:
        return swedish ? QStringLiteral("%1 saknas").arg(name) : QStringLiteral("%1 is missing").arg(name);
    case FormProblem::repeatedField:
        return swedish ? QStringLiteral("%1 finns flera gånger").arg(name)
                       : QStringLiteral("%1 is given more than once").arg(name);
    case FormProblem::badEncoding:
        return swedish ? QStringLiteral("%1 är inte kodat som spelet kodar").arg(name)
                       : QStringLiteral("%1 is not encoded the way the game encodes").arg(name);
    case FormProblem::notANumber:
        return swedish ? QStringLiteral("%1 är inget tal").arg(name) : QStringLiteral("%1 is not a number").arg(name);
    case FormProblem::wrongGameNumber:
        return swedish ? QStringLiteral("%1: formuläret gäller ett annat spel").arg(name)
                       : QStringLiteral("%1: the form is for another game").arg(name);
    case FormProblem::emptyText:
        return swedish ? QStringLiteral("%1 är tomt").arg(name) : QStringLiteral("%1 is empty").arg(name);
    case FormProblem::textTooLong:
        return swedish ? QStringLiteral("%1 är för långt").arg(name) : QStringLiteral("%1 is too long").arg(name);
    case FormProblem::unknownProcessor:
        return swedish ? QStringLiteral("okänd processor i %1").arg(name)
                       : QStringLiteral("unknown processor in %1").arg(name);
    case FormProblem::fieldsDisagree:
        return swedish ? QStringLiteral("%1 stämmer inte med de andra fälten").arg(name)
                       : QStringLiteral("%1 does not agree with the other fields").arg(name);
    case FormProblem::none: break;
    }
    return swedish ? QStringLiteral("formuläret går inte att läsa") : QStringLiteral("the form cannot be read");
}

QString waitText(qint64 milliseconds, bool swedish)
{
    const qint64 minutes = (milliseconds + 59999) / 60000;
    return swedish ? QStringLiteral("För många felaktiga inloggningar: vänta %1 min").arg(minutes)
                   : QStringLiteral("Too many failed logins: wait %1 min").arg(minutes);
}

} // namespace

void PortalServer::registerScore(const Request& request, PendingReply reply)
{
    const std::string_view body(request.body.constData(), static_cast<std::size_t>(request.body.size()));
    const FormReading reading = readForm(body);
    if (!reading.ok()) {
        reply.send(Reply::text(gameReply(
            formDisagrees,
            QStringLiteral("Formuläret stämmer inte: ") + problemText(reading.problem, reading.field, true),
            QStringLiteral("The form does not agree: ") + problemText(reading.problem, reading.field, false))));
        return;
    }
    const ReceivedForm& submission = reading.form;
    // The game never sends a negative score or game time: such a form was
    // made by hand, and would sit at the bottom of the table for ever.
    if (submission.score < 0 || submission.gameTime < 0) {
        const QString field = submission.score < 0 ? QStringLiteral("f4") : QStringLiteral("f5");
        reply.send(
            Reply::text(gameReply(formDisagrees, QStringLiteral("Formuläret stämmer inte: %1 är negativt").arg(field),
                                  QStringLiteral("The form does not agree: %1 is negative").arg(field))));
        return;
    }
    const QString address = request.clientAddress;
    const qint64 time = now();
    const QString userName =
        QString::fromUtf8(submission.userName.data(), static_cast<qsizetype>(submission.userName.size()));
    QElapsedTimer lookup;
    lookup.start();
    const auto member = store.memberByEmail(userName);
    metrics.observeStore(static_cast<double>(lookup.nsecsElapsed()) / 1e9);
    if (!member) {
        // The address's own limit first: a locked-out address learns no
        // more about who is a member.
        if (const qint64 wait = addressFailures.waitFor(address.toStdString(), time)) {
            reply.send(Reply::text(gameReply(tooManyFailures, waitText(wait, true), waitText(wait, false))));
            return;
        }
        addressFailures.record(address.toStdString(), time);
        reply.send(Reply::text(gameReply(noSuchMember, QStringLiteral("Ingen medlem har den adressen"),
                                         QStringLiteral("No member has that address"))));
        return;
    }
    const std::int64_t memberId = member->id;
    const LoginCheck login = loginCheck(memberId, address, time);
    if (login.waitMilliseconds) {
        reply.send(Reply::text(gameReply(tooManyFailures, waitText(login.waitMilliseconds, true),
                                         waitText(login.waitMilliseconds, false))));
        return;
    }
    auto pending = std::make_shared<PendingReply>(std::move(reply));
    const QString passwordHash = member->passwordHash;
    auto checkNow = [this, pending, submission, memberId, passwordHash, address] {
        if (pending->connectionGone())
            return;
        const bool started = checker.check(
            memberId, passwordHash, submission.password, [this, pending, submission, memberId, address](bool match) {
                // Nobody would hear the answer: store nothing, so that a game
                // that gave up and sends again does not register twice.
                if (pending->connectionGone())
                    return;
                const qint64 at = now();
                if (!match) {
                    recordFailedLogin(memberId, address, at);
                    std::fprintf(stderr, "vindelkast-portal: wrong password for member %lld from %s\n",
                                 static_cast<long long>(memberId), qPrintable(address));
                    pending->send(Reply::text(
                        gameReply(wrongPassword, QStringLiteral("Fel lösenord"), QStringLiteral("Wrong password"))));
                    return;
                }
                forgetFailedLogins(memberId, address);
                queueScore(entryFor(submission, memberId, at, address), pending);
            });
        if (!started)
            pending->send(Reply::text(gameReply(busy, QStringLiteral("Portalen är upptagen, försök igen om en stund"),
                                                QStringLiteral("The portal is busy, try again in a while"))));
    };
    // A member many have guessed at is checked more and more slowly, for
    // everyone: guessing gets slow, and the member can still log in.
    if (login.delayMilliseconds > 0)
        QTimer::singleShot(login.delayMilliseconds, this, checkNow);
    else
        checkNow();
}

void PortalServer::queueScore(const ScoreEntry& entry, std::shared_ptr<PendingReply> reply)
{
    queuedScores.append({entry, std::move(reply)});
    if (flushScheduled)
        return;
    flushScheduled = true;
    // Everything already waiting in the event loop (the other clients'
    // requests that came in during the last commit) joins this batch first.
    QTimer::singleShot(0, this, [this] { flushScores(); });
}

void PortalServer::flushScores()
{
    flushScheduled = false;
    const QList<QueuedScore> batch = std::exchange(queuedScores, {});
    if (batch.isEmpty())
        return;
    QList<ScoreEntry> entries;
    for (const QueuedScore& queued : batch)
        entries.append(queued.entry);
    // A score is answered 0 only once it is committed: one commit for the
    // whole batch, and when that fails, one for each, so that a bad one
    // costs no other its place.
    QElapsedTimer commit;
    commit.start();
    const bool together = store.addScores(entries);
    metrics.observeStore(static_cast<double>(commit.nsecsElapsed()) / 1e9);
    for (const QueuedScore& queued : batch) {
        const bool stored = together || store.addScore(queued.entry);
        if (!stored)
            std::fprintf(stderr, "vindelkast-portal: storing a score failed: %s\n", qPrintable(store.lastError()));
        queued.reply->send(
            Reply::text(stored ? gameReply(registered, QStringLiteral("Din poäng har registrerats"),
                                           QStringLiteral("Your score has been registered"))
                               : gameReply(notStored, QStringLiteral("Poängen kunde inte sparas, försök igen"),
                                           QStringLiteral("The score could not be stored, try again"))));
    }
}

} // namespace vk::portal
