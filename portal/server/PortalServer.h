// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The portal: the game's form handler at /r0003.asp, the home page with the
// high-score table, member registration, password resets, and the help,
// version and challenge pages that the game opens in the browser.

#include "portal/auth/PasswordChecker.h"
#include "portal/auth/RateLimiter.h"
#include "portal/runs/RunJudge.h"
#include "portal/server/PortalConfig.h"
#include "portal/server/PortalMetrics.h"
#include "portal/server/Reply.h"
#include "portal/store/Store.h"

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>

#include <functional>
#include <memory>

class QHttpServerResponder;
class QUrlQuery;

namespace vk::portal {

class GuardedTcpServer;
class Mailer;
class Store;
struct UrlEncodedForm;
class WebGameFiles;

// An answer that may come later than the request (after a password check):
// it knows when its connection has gone.
class PendingReply {
public:
    // sent(status) is called once the answer is written: for the log and
    // the metrics.
    PendingReply(QHttpServerResponder&& responder, QTcpSocket* socket, Delivery delivery = {},
                 std::function<void(int status, qint64 bytes)> sent = {});
    bool connectionGone() const { return socket.isNull(); }
    void send(const Reply& reply);

private:
    std::shared_ptr<QHttpServerResponder> responder;
    QPointer<QTcpSocket> socket;
    Delivery delivery;
    std::function<void(int, qint64)> sent;
};

class PortalServer final : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Clock = std::function<qint64()>;

    PortalServer(Store& store, Mailer& mailer, PortalConfig config, Clock clock = {}, QObject* parent = nullptr);
    ~PortalServer() override;

    // Listens on the address; port 0 takes a free one. The port, or 0 on failure.
    quint16 listenOn(const QHostAddress& address, quint16 port);

    const PortalConfig& configuration() const { return config; }
    // Once the port is known, when the portal was told to take a free one.
    void setPublicUrl(const QString& url) { config.publicUrl = url; }
    PasswordChecker& passwords() { return checker; }
    // Verdicts given by this process, and a wait for the queued ones.
    int verdictsGiven() const { return runsJudged; }
    void finishJudging() { judge->finish(); }
    // Judges the runs that wait in the store (the timer does it, too).
    void sweepRuns();

    // The operator's listener for /metrics and /healthz; the port, or 0.
    quint16 listenForMetricsOn(const QHostAddress& address, quint16 port);
    QByteArray metricsPage() const;
    // Whether the store answers a query now.
    bool healthy();

    // The game's reply: result code, newest version, then a text in Swedish
    // and English.
    QByteArray gameReply(int code, const QString& swedish, const QString& english) const;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Request;

    void dispatch(const Request& request, PendingReply reply);

    void registerScore(const Request& request, PendingReply reply);
    void queueScore(const ScoreEntry& entry, std::shared_ptr<PendingReply> reply);
    void flushScores();
    void uploadRun(const Request& request, PendingReply reply);
    void startJudging(std::int64_t runId, std::string recording, demo::ClaimedRun claim);
    void recordVerdict(const RunVerdict& verdict);
    Reply topJson(const QUrlQuery& query, const QByteArray& ifNoneMatch);
    Reply runDemo(const QString& path);
    Reply homePage(const QUrlQuery& query);
    Reply registrationForm();
    void registerMember(const Request& request, PendingReply reply);
    Reply resetRequestForm(const QUrlQuery& query);
    Reply sendResetMail(const Request& request);
    Reply newPasswordForm(const QUrlQuery& query);
    void setNewPassword(const Request& request, PendingReply reply);
    Reply connectionHelp();
    Reply versionPage(const QUrlQuery& query);
    Reply challengePage(const QUrlQuery& query);
    void showChallenge(const Request& request, PendingReply reply);
    QString ownChallenge(const Member& member);
    Reply sponsorPage(const QUrlQuery& query);
    Reply notFound();
    Reply methodNotAllowed(const QByteArray& allowed);
    Reply serverError();
    Reply tooManyAttempts(qint64 waitMilliseconds);
    Reply healthPage();

    // Failed logins, for the score form and the challenge page alike.
    struct LoginCheck {
        qint64 waitMilliseconds = 0; // refused until then
        int delayMilliseconds = 0;   // before the password is checked
    };
    LoginCheck loginCheck(std::int64_t memberId, const QString& address, qint64 now);
    void recordFailedLogin(std::int64_t memberId, const QString& address, qint64 now);
    void forgetFailedLogins(std::int64_t memberId, const QString& address);

    Store& store;
    Mailer& mailer;
    PortalConfig config;
    Clock now;
    PasswordChecker checker;
    RateLimiter memberAddressFailures;
    RateLimiter memberFailures;
    RateLimiter addressFailures;
    RateLimiter registrations;
    RateLimiter memberResetMails;
    RateLimiter addressResetMails;
    RateLimiter memberUploads;
    RateLimiter addressUploads;
    std::unique_ptr<RunJudge> judge;
    int runsJudged = 0;
    std::unique_ptr<WebGameFiles> webGame;
    GuardedTcpServer* listener = nullptr;
    mutable PortalMetrics metrics;
    // Scores whose passwords passed, waiting for the next commit.
    struct QueuedScore {
        ScoreEntry entry;
        std::shared_ptr<PendingReply> reply;
    };
    QList<QueuedScore> queuedScores;
    bool flushScheduled = false;
};

// The address of a client as stored and rate-limited: IPv4 clients of a
// dual-stack socket without their "::ffff:" prefix.
QString clientAddressText(const QHostAddress& address);

} // namespace vk::portal
