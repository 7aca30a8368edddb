// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/server/PortalMetrics.h"

#include <QRegularExpression>
#include <QStringList>

namespace vk::portal {

namespace {

// The game's result codes as reasons an operator can read.
const char* answerReason(int code)
{
    // Codes without a name of their own share the reason "other", but render prints the number
    // beside it, so they remain separate series.
    switch (code) {
    case 0: return "registered";
    case 2: return "no_such_member";
    case 3: return "wrong_password";
    case 10: return "form_disagrees";
    case 11: return "too_many_failures";
    case 12: return "not_stored";
    case 13: return "unreadable_request";
    case 14: return "busy";
    default: return "other";
    }
}

} // namespace

// At most 18 digits are accepted, so the largest ID, 999999999999999999, still fits a signed
// 64-bit number. The pattern is anchored at both ends and built once, on the first call.
bool isRunDemoPath(const QString& path)
{
    static const QRegularExpression pattern(QStringLiteral("^/api/v1/runs/[0-9]{1,18}/demo$"));
    return pattern.match(path).hasMatch();
}

// Keeps the number of series bounded: 13 known paths, one label for all the demo paths and "other"
// make 15, whatever paths clients ask for. The match is exact, so "/registrera" without its last
// slash counts as "other".
QString routeLabel(const QString& path)
{
    static const QStringList known{
        QStringLiteral("/"),           QStringLiteral("/r0003.asp"),   QStringLiteral("/registrera/"),
        QStringLiteral("/aterstall/"), QStringLiteral("/getpass.asp"), QStringLiteral("/stil.css"),
        QStringLiteral("/dll/"),       QStringLiteral("/version.asp"), QStringLiteral("/useradm/challenge/"),
        QStringLiteral("/447447/"),    QStringLiteral("/healthz"),     QStringLiteral("/api/v1/runs"),
        QStringLiteral("/api/v1/top")};
    if (isRunDemoPath(path))
        return QStringLiteral("/api/v1/runs/ID/demo");
    return known.contains(path) ? path : QStringLiteral("other");
}

// The route goes into the page's label without escaping, so pass what routeLabel returned and not
// a raw path.
void PortalMetrics::countRequest(const QString& route, int status) { ++requests[{route, status}]; }

void PortalMetrics::countGameAnswer(int code) { ++gameAnswers[code]; }

void PortalMetrics::observeStore(double seconds)
{
    // The loop does not stop at the first match, because a histogram's buckets are cumulative:
    // with bounds of 0.01, 0.1 and 1, a time of 0.05 adds to the last two. A time above the
    // largest bound shows only in storeCount.
    for (std::size_t i = 0; i < storeBuckets.size(); ++i)
        if (seconds <= storeBuckets[i])
            ++storeCounts[i];
    ++storeCount;
    storeSum += seconds;
}

void PortalMetrics::countUploadReceived() { ++uploadsReceived; }

// The key is a copy of the text, so equal codes share one count wherever their pointers lead.
void PortalMetrics::countUpload(const char* code) { ++uploads[QByteArray(code)]; }

// Keeps no count of replays, unlike observeStore: each call adds one verdict and one time, so
// render gets the count by adding up the verdicts. A time recorded without its verdict would break
// that.
void PortalMetrics::countVerdict(VerdictKind kind, double replaySeconds)
{
    ++verdicts[static_cast<std::size_t>(kind)];
    for (std::size_t i = 0; i < judgeBuckets.size(); ++i)
        if (replaySeconds <= judgeBuckets[i])
            ++judgeCounts[i];
    judgeSum += replaySeconds;
}

// Writes each family as its HELP and TYPE lines followed by the samples, each ending in a newline
// as the text format requires. Counters come from this object; what is only known at the moment of
// asking comes in through gauges.
QByteArray PortalMetrics::render(const Gauges& gauges) const
{
    const int openConnections = gauges.openConnections;
    const int refusedConnections = gauges.refusedConnections;
    QByteArray page;
    page += "# HELP vindelkast_portal_requests_total HTTP requests answered, by route and status.\n"
            "# TYPE vindelkast_portal_requests_total counter\n";
    for (const auto& [key, count] : requests)
        page += "vindelkast_portal_requests_total{route=\"" + key.first.toUtf8() + "\",status=\"" +
            QByteArray::number(key.second) + "\"} " + QByteArray::number(count) + '\n';

    page += "# HELP vindelkast_portal_game_answers_total Answers to the game's form, by result.\n"
            "# TYPE vindelkast_portal_game_answers_total counter\n";
    for (const auto& [code, count] : gameAnswers)
        page += "vindelkast_portal_game_answers_total{code=\"" + QByteArray::number(code) + "\",reason=\"" +
            answerReason(code) + "\"} " + QByteArray::number(count) + '\n';
    // Taken from the answers with code 0 and not counted separately, so the two cannot drift
    // apart. find leaves the map as it is, and before the first registration the line is still
    // printed, with 0.
    const auto registered = gameAnswers.find(0);
    page += "# HELP vindelkast_portal_registrations_total Scores stored and answered 0.\n"
            "# TYPE vindelkast_portal_registrations_total counter\n"
            "vindelkast_portal_registrations_total " +
        QByteArray::number(registered == gameAnswers.end() ? 0 : registered->second) + '\n';

    page += "# HELP vindelkast_portal_open_connections Connections open now.\n"
            "# TYPE vindelkast_portal_open_connections gauge\n"
            "vindelkast_portal_open_connections " +
        QByteArray::number(openConnections) + '\n';
    page += "# HELP vindelkast_portal_refused_connections_total Connections closed unread: over the cap in all or "
            "per address.\n"
            "# TYPE vindelkast_portal_refused_connections_total counter\n"
            "vindelkast_portal_refused_connections_total " +
        QByteArray::number(refusedConnections) + '\n';

    page += "# HELP vindelkast_portal_store_seconds Time of the store's member lookups and score commits.\n"
            "# TYPE vindelkast_portal_store_seconds histogram\n";
    // Printed as they stand, since observeStore has already made the counts cumulative; adding
    // them up here would count times twice.
    for (std::size_t i = 0; i < storeBuckets.size(); ++i)
        page += "vindelkast_portal_store_seconds_bucket{le=\"" + QByteArray::number(storeBuckets[i]) + "\"} " +
            QByteArray::number(storeCounts[i]) + '\n';
    // The +Inf bucket must equal the count, so both lines print storeCount.
    page += "vindelkast_portal_store_seconds_bucket{le=\"+Inf\"} " + QByteArray::number(storeCount) + '\n';
    // Nine significant digits instead of the default six: a sum of 12345.678 would otherwise print
    // as 12345.7, and short times added to a large sum would not show.
    page += "vindelkast_portal_store_seconds_sum " + QByteArray::number(storeSum, 'g', 9) + '\n';
    page += "vindelkast_portal_store_seconds_count " + QByteArray::number(storeCount) + '\n';

    page += "# HELP vindelkast_portal_uploads_received_total Uploads of recorded runs received.\n"
            "# TYPE vindelkast_portal_uploads_received_total counter\n"
            "vindelkast_portal_uploads_received_total " +
        QByteArray::number(uploadsReceived) + '\n';
    page += "# HELP vindelkast_portal_uploads_total Uploads answered: accepted, or the code they were refused "
            "with.\n"
            "# TYPE vindelkast_portal_uploads_total counter\n";
    for (const auto& [code, count] : uploads)
        page += "vindelkast_portal_uploads_total{code=\"" + code + "\"} " + QByteArray::number(count) + '\n';

    page += "# HELP vindelkast_portal_runs_judged_total Verdicts stored: verified; mismatched (the game ended "
            "otherwise than claimed); failed (no verdict on the claim: unreadable, never ended, past the budget).\n"
            "# TYPE vindelkast_portal_runs_judged_total counter\n";
    // Indexed by the numeric value of VerdictKind, as countVerdict stores them, so the order must
    // follow that enum. A new kind needs its name here too, or the loop reads past the end of this
    // array.
    const char* kinds[] = {"verified", "mismatched", "failed"};
    quint64 judged = 0;
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        page += QByteArray("vindelkast_portal_runs_judged_total{verdict=\"") + kinds[i] + "\"} " +
            QByteArray::number(verdicts[i]) + '\n';
        // With 5 verified, 2 mismatched and 1 failed this reaches 8, which the histogram of replay
        // times below uses both as its +Inf bucket and as its count.
        judged += verdicts[i];
    }
    page += "# HELP vindelkast_portal_judge_queue Replays waiting for or on a judge's thread now.\n"
            "# TYPE vindelkast_portal_judge_queue gauge\n"
            "vindelkast_portal_judge_queue " +
        QByteArray::number(gauges.queuedReplays) + '\n';
    page += "# HELP vindelkast_portal_judge_seconds Time of each replay on its thread.\n"
            "# TYPE vindelkast_portal_judge_seconds histogram\n";
    for (std::size_t i = 0; i < judgeBuckets.size(); ++i)
        page += "vindelkast_portal_judge_seconds_bucket{le=\"" + QByteArray::number(judgeBuckets[i]) + "\"} " +
            QByteArray::number(judgeCounts[i]) + '\n';
    page += "vindelkast_portal_judge_seconds_bucket{le=\"+Inf\"} " + QByteArray::number(judged) + '\n';
    page += "vindelkast_portal_judge_seconds_sum " + QByteArray::number(judgeSum, 'g', 9) + '\n';
    page += "vindelkast_portal_judge_seconds_count " + QByteArray::number(judged) + '\n';
    return page;
}

} // namespace vk::portal
