// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/server/PortalServer.h"

#include "portal/form/UrlEncodedForm.h"
#include "portal/http/GuardedTcpServer.h"
#include "portal/pages/Html.h"
#include "portal/server/MetricsServer.h"
#include "portal/server/PortalRequest.h"
#include "portal/server/WebGameFiles.h"
#include "portal/store/Store.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHttpServerResponder>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace vk::portal {

// Copies each request that handleRequest receives from Qt, picks a handler by path and method, and
// answers through a PendingReply that may outlive the request. The constructor builds the rate
// limiters, password checker and replay judge from one configuration, and listenOn then opens the
// guarded socket that feeds requests in. Data flows from handleRequest through dispatch to a page
// or form handler, and back through PendingReply::send, whose callback counts and logs the answer.
// The login helpers share three failure limiters: loginCheck reads them, recordFailedLogin adds to
// them and forgetFailedLogins clears one.
PendingReply::PendingReply(QHttpServerResponder&& responder_, QTcpSocket* socket_, Delivery delivery_,
                           std::function<void(int, qint64)> sent_)
    : responder(std::make_shared<QHttpServerResponder>(std::move(responder_))), socket(socket_), delivery(delivery_),
      sent(std::move(sent_))
{}

// Answers at most once: a second call on the same object finds no responder and returns. Copies
// share the responder but hold their own pointers to it, so pass a PendingReply on by moving it,
// or share one object, and do not send from two copies.
void PendingReply::send(const Reply& reply)
{
    // A client that went away while its password was checked has no one to
    // answer; the responder must then not touch the deleted socket.
    if (!responder || socket.isNull())
        return;
    sendReply(*responder, reply, delivery);
    responder.reset();
    // Reached only when an answer was written, so a request whose client had gone is neither
    // counted nor logged. The callback may be empty, as it is for missingHandler. A HEAD answer
    // reports 0 bytes although its Content-Length names the full size.
    if (sent)
        sent(reply.status, delivery.headOnly ? 0 : reply.body.size());
    // After what is written has gone out.
    if (delivery.closeAfter)
        socket->disconnectFromHost();
}

QString clientAddressText(const QHostAddress& address)
{
    // toIPv4Address sets the flag for an IPv4-mapped IPv6 address as well as for a plain IPv4 one.
    // Both then give the same dotted text, so a client keeps one rate-limit key whichever kind of
    // socket it came through.
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

QString formText(const UrlEncodedForm& form, const char* name)
{
    // A caller that tests for emptiness cannot tell a field that is missing from one that was sent
    // empty.
    const auto value = form.single(name);
    return value ? QString::fromStdString(*value) : QString();
}

// Members are initialised in the order of the header, so config is filled before the checker,
// limiters, judge and web game read it. They must read config, not config_, which has been moved
// from by then. An empty clock falls back to the system time in milliseconds.
PortalServer::PortalServer(Store& store_, Mailer& mailer_, PortalConfig config_, Clock clock, QObject* parent)
    : QAbstractHttpServer(parent), store(store_), mailer(mailer_), config(std::move(config_)),
      now(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); })),
      checker(config.hashThreads, config.maximumPendingHashes, config.passwordIterations),
      memberAddressFailures(config.memberAddressFailures, config.failureWindowMilliseconds),
      memberFailures(config.memberFailureCeiling, config.failureWindowMilliseconds),
      addressFailures(config.addressFailures, config.failureWindowMilliseconds),
      registrations(config.registrationsPerAddress, config.hourlyWindowMilliseconds),
      memberResetMails(config.resetMailsPerMember, config.hourlyWindowMilliseconds),
      addressResetMails(config.resetMailsPerAddress, config.hourlyWindowMilliseconds),
      memberUploads(config.uploadsPerMember, config.hourlyWindowMilliseconds),
      addressUploads(config.uploadsPerAddress, config.hourlyWindowMilliseconds),
      judge(std::make_unique<RunJudge>(config.judgeThreads, config.maximumQueuedRuns, config.replayTickBudget,
                                       [this](const RunVerdict& verdict) { recordVerdict(verdict); })),
      webGame(std::make_unique<WebGameFiles>(config.webGameFolder))
{
    // Processes that share a PostgreSQL database count together; an SQLite
    // file has one process, which counts in its own memory.
    if (store.dialect() == SqlDialect::Postgres || config.limitsInStore) {
        // The name keeps one limiter's events apart from another's in the shared table, where keys
        // such as a member's number can be alike. The three login limiters must be shared
        // together: loginCheck asks only memberFailures whether it is shared and then reads them
        // all from the store.
        memberAddressFailures.share(&store, "login-member-address");
        memberFailures.share(&store, "login-member");
        addressFailures.share(&store, "login-address");
        registrations.share(&store, "registration-address");
        memberResetMails.share(&store, "reset-mail-member");
        addressResetMails.share(&store, "reset-mail-address");
        memberUploads.share(&store, "upload-member");
        addressUploads.share(&store, "upload-address");
    }
    // Runs a process stored but never judged (it stopped, or its queue was
    // full), and runs other processes took and never finished.
    if (config.runSweepMilliseconds > 0) {
        // The timer is a child of the server and stops with it. The first sweep comes one full
        // interval after the start, and an interval of 0 leaves sweeping to explicit calls of
        // sweepRuns.
        auto* sweep = new QTimer(this);
        connect(sweep, &QTimer::timeout, this, [this] { sweepRuns(); });
        sweep->start(config.runSweepMilliseconds);
    }
}

// The judge's callback enters recordVerdict on this object. Members declared after judge, metrics
// among them, would otherwise be destroyed before it, so it is ended here while they still exist.
PortalServer::~PortalServer()
{
    // No verdict may arrive after the store has gone.
    judge.reset();
}

quint16 PortalServer::listenOn(const QHostAddress& address, quint16 port)
{
    // Answers requests that are turned away before handleRequest sees them. The game expects its
    // own reply format even then, so its address gets a result code and the HTTP status goes into
    // the text. The target is matched by its beginning because a query may follow the path.
    auto refusal = [this](const QByteArray& target, int status) {
        if (target.startsWith("/r0003.asp"))
            return gameReply(13, QStringLiteral("Förfrågan är för stor eller går inte att läsa (HTTP %1)").arg(status),
                             QStringLiteral("The request is too large or cannot be read (HTTP %1)").arg(status));
        return QByteArray("HTTP ") + QByteArray::number(status) +
            ": förfrågan är för stor eller går inte att läsa / the request is too large or cannot be read\n";
    };
    ConnectionLimits limits = config.connections;
    // Many clients can arrive through one proxy and so share its peer address, which is why
    // trusted proxies are marked as unlimited peers. The lambda keeps its own copy of the list and
    // does not depend on config later.
    if (!config.trustedProxies.isEmpty())
        limits.unlimitedPeer = [proxies = config.trustedProxies](const QHostAddress& peer) {
            return proxies.contains(peer);
        };
    auto* server = new GuardedTcpServer(*this, limits, refusal, this);
    if (!server->listen(address, port)) {
        std::fprintf(stderr, "vindelkast-portal: cannot listen on %s port %u: %s\n", qPrintable(address.toString()),
                     port, qPrintable(server->errorString()));
        delete server;
        return 0;
    }
    // Bound only once listening has succeeded, so the failure path above can simply delete the
    // server. The listener pointer is what metricsPage reads: a second call of listenOn replaces
    // it, and the connection gauges then describe the newer socket alone.
    bind(server);
    listener = server;
    return server->serverPort();
}

// Counts the code as a side effect, which is why metrics is mutable, so build a game reply once
// for each answer and not on trial. Code 0, version 120 and the texts "Tack" and "Thanks" give the
// lines "0", "120" and "Tack/Thanks".
QByteArray PortalServer::gameReply(int code, const QString& swedish, const QString& english) const
{
    metrics.countGameAnswer(code);
    return QByteArray::number(code) + '\n' + QByteArray::number(config.latestVersion) + '\n' +
        (swedish + QLatin1Char('/') + english).toUtf8() + '\n';
}

// Returns true in every case, which tells Qt that the request is taken; unknown paths get their
// 404 from dispatch, not from missingHandler.
bool PortalServer::handleRequest(const QHttpServerRequest& qtRequest, QTcpSocket* socket)
{
    Request request;
    request.method = qtRequest.method();
    request.path = qtRequest.url().path();
    request.query = qtRequest.query();
    request.body = qtRequest.body();
    // The client is settled from the peer's address and the forwarded header together, then
    // brought to one text form, which also goes into the log line.
    request.clientAddress = clientAddressText(
        config.trustedProxies.clientOf(qtRequest.remoteAddress(), qtRequest.value("x-forwarded-for")));
    request.ifNoneMatch = qtRequest.value("If-None-Match");
    request.authorization = qtRequest.value("Authorization");
    Delivery delivery;
    delivery.closeAfter = closeWantedAfterAnswer(socket);
    // Taken from Qt's request, not from the copy, because the copy's HEAD is turned into GET below
    // while the log should still say HEAD.
    const QByteArray method = qtRequest.method() == QHttpServerRequest::Method::Get ? "GET"
        : qtRequest.method() == QHttpServerRequest::Method::Post                    ? "POST"
        : qtRequest.method() == QHttpServerRequest::Method::Head                    ? "HEAD"
                                                                                    : "other";
    // HEAD is GET without the body, on every page that answers GET.
    if (request.method == QHttpServerRequest::Method::Head) {
        request.method = QHttpServerRequest::Method::Get;
        delivery.headOnly = true;
    }
    // The path as sent, still encoded (a decoded one could break the line),
    // and never the query: reset links carry their token there.
    const QByteArray loggedPath = qtRequest.url().path(QUrl::FullyEncoded).toUtf8().left(200);
    const QString route = routeLabel(request.path);
    QElapsedTimer started;
    started.start();
    // Runs when the answer is written, perhaps long after this method has returned, so it captures
    // copies and no references to locals. The copied timer keeps its starting point, so the logged
    // time includes waiting for a password check: 12300000 ns is logged as 12.3 ms.
    auto sent = [this, route, method, loggedPath, client = request.clientAddress, started](int status, qint64 bytes) {
        metrics.countRequest(route, status);
        if (config.logRequests)
            std::fprintf(stderr, "vindelkast-portal: method=%s path=%s status=%d ms=%.1f bytes=%lld client=%s\n",
                         method.constData(), loggedPath.constData(), status,
                         static_cast<double>(started.nsecsElapsed()) / 1e6, static_cast<long long>(bytes),
                         qPrintable(client));
    };
    // The request is a local passed by reference and is gone once dispatch returns. A handler that
    // answers later must copy what it needs from it before returning.
    dispatch(request, PendingReply(makeResponder(qtRequest, socket), socket, delivery, sent));
    return true;
}

void PortalServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    Delivery delivery;
    delivery.closeAfter = closeWantedAfterAnswer(socket);
    // No callback is given, so these answers appear neither in the request counts nor in the log.
    PendingReply(makeResponder(request, socket), socket, delivery).send(notFound());
}

quint16 PortalServer::listenForMetricsOn(const QHostAddress& address, quint16 port)
{
    // The metrics server calls back into this object for its pages and is its child, so it cannot
    // outlive it. Port 0 from listenOn means failure, and the caller gets that 0 after the server
    // is deleted.
    auto* server = new MetricsServer([this] { return metricsPage(); }, [this] { return healthy(); }, this);
    const quint16 listening = server->listenOn(address, port);
    if (listening == 0)
        delete server;
    return listening;
}

QByteArray PortalServer::metricsPage() const
{
    PortalMetrics::Gauges gauges;
    // Before listenOn has succeeded there is no listener, and the gauges read 0.
    gauges.openConnections = listener ? listener->openConnections() : 0;
    gauges.refusedConnections = listener ? listener->refusedConnections() : 0;
    gauges.queuedReplays = judge ? judge->queued() : 0;
    return metrics.render(gauges);
}

bool PortalServer::healthy()
{
    QElapsedTimer timer;
    timer.start();
    const bool answers = store.answers();
    // The histogram's buckets are in seconds, hence the division: 2500000 ns is observed as
    // 0.0025. A query that fails is timed like one that succeeds.
    metrics.observeStore(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    return answers;
}

Reply PortalServer::healthPage()
{
    return healthy() ? Reply::text("ok\n") : Reply::text("the store does not answer\n", 503);
}

// Paths that accept POST come first and return from their own branches; the rest is for GET. Each
// path through here must either send the reply once or move it to a handler, since a moved reply
// can no longer answer. HEAD arrives as GET already.
void PortalServer::dispatch(const Request& request, PendingReply reply)
{
    using Method = QHttpServerRequest::Method;
    const bool get = request.method == Method::Get;
    const bool post = request.method == Method::Post;
    const QString& path = request.path;

    if (path == QLatin1String("/r0003.asp")) {
        if (post)
            registerScore(request, std::move(reply));
        else
            reply.send(methodNotAllowed("POST"));
        return;
    }
    if (path == QLatin1String("/api/v1/runs")) {
        if (post)
            uploadRun(request, std::move(reply));
        else
            reply.send(methodNotAllowed("POST"));
        return;
    }
    if (path == QLatin1String("/registrera/")) {
        if (post)
            registerMember(request, std::move(reply));
        else
            reply.send(get ? registrationForm() : methodNotAllowed("GET, POST"));
        return;
    }
    if (path == QLatin1String("/aterstall/")) {
        if (post)
            setNewPassword(request, std::move(reply));
        else
            reply.send(get ? newPasswordForm(request.query) : methodNotAllowed("GET, POST"));
        return;
    }
    if (path == QLatin1String("/getpass.asp")) {
        if (post)
            reply.send(sendResetMail(request));
        else
            reply.send(get ? resetRequestForm(request.query) : methodNotAllowed("GET, POST"));
        return;
    }
    if (path == QLatin1String("/useradm/challenge/")) {
        if (post)
            showChallenge(request, std::move(reply));
        else
            reply.send(get ? challengePage(request.query) : methodNotAllowed("GET, POST"));
        return;
    }
    // Stands before the lookup of the remaining pages, so a POST to an unknown path gets 405, not
    // 404, and the branches below need no check of the method.
    if (!get) {
        reply.send(methodNotAllowed("GET"));
        return;
    }
    // The web game is asked first and wins over the paths below; an empty result means the path is
    // not its own and the search goes on.
    if (const auto game = webGame->reply(path, request.query, request.ifNoneMatch)) {
        reply.send(*game);
    } else if (path == QLatin1String("/spela")) {
        reply.send(Reply::redirect(WebGameFiles::prefix, 301));
    } else if (path == QLatin1String("/")) {
        reply.send(homePage(request.query));
    } else if (path == QLatin1String("/api/v1/top")) {
        reply.send(topJson(request.query, request.ifNoneMatch));
    } else if (isRunDemoPath(path)) {
        reply.send(runDemo(path));
    } else if (path == QLatin1String("/healthz")) {
        reply.send(healthPage());
    } else if (path == QLatin1String("/stil.css")) {
        Reply css = Reply::text(styleSheet());
        css.contentType = "text/css; charset=utf-8";
        // sendReply turns this flag into an hour of public caching; without it the style sheet
        // would go out as no-store like the pages.
        css.cacheable = true;
        reply.send(css);
    } else if (path == QLatin1String("/dll/")) {
        reply.send(connectionHelp());
    } else if (path == QLatin1String("/version.asp")) {
        reply.send(versionPage(request.query));
    } else if (path == QLatin1String("/447447/")) {
        reply.send(sponsorPage(request.query));
    } else if (path == QLatin1String("/registrera") || path == QLatin1String("/dll") ||
               path == QLatin1String("/useradm/challenge") || path == QLatin1String("/aterstall") ||
               path == QLatin1String("/447447")) {
        // The query goes along: a reset link typed without its slash still works.
        const QString query = request.query.toString(QUrl::FullyEncoded);
        // The query is encoded again in full so that it can stand in a Location header: "/dll?a=b"
        // leads to "/dll/?a=b", and without a query no question mark is added.
        reply.send(Reply::redirect(
            (path + QLatin1Char('/') + (query.isEmpty() ? QString() : QLatin1Char('?') + query)).toUtf8(), 301));
    } else {
        reply.send(notFound());
    }
}

namespace {

std::string pairKey(std::int64_t memberId, const QString& address)
{
    // The space keeps number and address apart. Joined directly, member 1 with an address
    // beginning "23" and member 12 with one beginning "3" could give the same key.
    return std::to_string(memberId) + ' ' + address.toStdString();
}

} // namespace

// Gives two separate measures: a wait during which the login is refused, and a delay before the
// password is checked. It only reads the limits; a failure is added by recordFailedLogin.
PortalServer::LoginCheck PortalServer::loginCheck(std::int64_t memberId, const QString& address, qint64 time)
{
    const std::string member = std::to_string(memberId);
    const std::string pair = pairKey(memberId, address);
    const std::string from = address.toStdString();
    qint64 wait = 0;
    int memberCount = 0;
    if (memberFailures.isShared()) {
        // Every login asks all three limits: in one query, not three.
        const qint64 window = std::max(
            {memberAddressFailures.windowLength(), memberFailures.windowLength(), addressFailures.windowLength()});
        const auto events = store.rateEventsOfKeys({{memberAddressFailures.sharedName(), pair},
                                                    {memberFailures.sharedName(), member},
                                                    {addressFailures.sharedName(), from}},
                                                   time - window + 1);
        std::vector<RateLimiter::Milliseconds> ofPair;
        std::vector<RateLimiter::Milliseconds> ofMember;
        std::vector<RateLimiter::Milliseconds> ofAddress;
        for (const auto& event : events) {
            // The events come back in one mixed list, so each is sorted by kind and key together;
            // a key alone could belong to another limiter.
            if (event.kind == memberAddressFailures.sharedName() && event.key == pair)
                ofPair.push_back(event.at);
            else if (event.kind == memberFailures.sharedName() && event.key == member)
                ofMember.push_back(event.at);
            else if (event.kind == addressFailures.sharedName() && event.key == from)
                ofAddress.push_back(event.at);
        }
        // The longest wait decides, so the login stays refused until the last of the three limits
        // lets it through.
        wait = std::max({memberAddressFailures.waitAmong(ofPair, time), memberFailures.waitAmong(ofMember, time),
                         addressFailures.waitAmong(ofAddress, time)});
        memberCount = memberFailures.countAmong(ofMember, time);
    } else {
        wait = std::max({memberAddressFailures.waitFor(pair, time), memberFailures.waitFor(member, time),
                         addressFailures.waitFor(from, time)});
        memberCount = memberFailures.count(member, time);
    }
    LoginCheck check;
    check.waitMilliseconds = wait;
    // The delay doubles with each failure past the free ones. With 5 free and a base of 500 ms,
    // the 5th failure adds nothing, the 6th gives 500 and the 8th gives 500 << 2 = 2000, up to the
    // configured maximum. The shift stops at 20 and is done in 64 bits, so a long series cannot
    // overflow before the maximum is applied.
    const int beyond = memberCount - config.memberFailuresBeforeDelay;
    if (beyond > 0) {
        const qint64 delay = static_cast<qint64>(config.memberFailureDelayMilliseconds) << std::min(beyond - 1, 20);
        check.delayMilliseconds =
            static_cast<int>(std::min<qint64>(delay, config.maximumMemberFailureDelayMilliseconds));
    }
    return check;
}

void PortalServer::recordFailedLogin(std::int64_t memberId, const QString& address, qint64 time)
{
    // The keys must be built exactly as in loginCheck, or the failures would be stored and never
    // found again.
    memberAddressFailures.record(pairKey(memberId, address), time);
    memberFailures.record(std::to_string(memberId), time);
    addressFailures.record(address.toStdString(), time);
}

void PortalServer::forgetFailedLogins(std::int64_t memberId, const QString& address)
{
    // The member's failures from elsewhere stay: they may be someone else's.
    memberAddressFailures.forget(pairKey(memberId, address));
}

Reply PortalServer::notFound()
{
    return Reply::html(
        pageFrame(QStringLiteral("Sidan finns inte"), QStringLiteral("Page not found"),
                  bilingual(QStringLiteral("Här finns ingen sida. <a href=\"/\">Till topplistan</a>."),
                            QStringLiteral("There is no page here. <a href=\"/\">To the high scores</a>."))),
        404);
}

Reply PortalServer::methodNotAllowed(const QByteArray& allowed)
{
    Reply reply = Reply::text("Den här adressen tar inte emot den sortens förfrågan / "
                              "This address does not take that kind of request\n",
                              405);
    // HTTP requires a 405 answer to name the methods that the address does accept.
    reply.headers.append({"Allow", allowed});
    return reply;
}

Reply PortalServer::serverError()
{
    return Reply::html(pageFrame(QStringLiteral("Något gick fel"), QStringLiteral("Something went wrong"),
                                 bilingual(QStringLiteral("Portalen kunde inte läsa eller spara sina uppgifter. "
                                                          "Försök igen om en stund."),
                                           QStringLiteral("The portal could not read or store its data. "
                                                          "Please try again in a while."))),
                       500);
}

Reply PortalServer::tooManyAttempts(qint64 waitMilliseconds)
{
    // Both times are rounded up so that nobody is told to return too early: 61000 ms becomes 2
    // minutes on the page and 61 seconds in Retry-After, and 1 ms becomes 1 of each.
    const qint64 minutes = (waitMilliseconds + 59999) / 60000;
    Reply reply =
        Reply::html(pageFrame(QStringLiteral("För många försök"), QStringLiteral("Too many attempts"),
                              bilingual(QStringLiteral("Vänta %1 minuter och försök sedan igen.").arg(minutes),
                                        QStringLiteral("Please wait %1 minutes, then try again.").arg(minutes))),
                    429);
    reply.headers.append({"Retry-After", QByteArray::number((waitMilliseconds + 999) / 1000)});
    return reply;
}

} // namespace vk::portal
