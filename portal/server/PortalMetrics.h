// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an operator's monitoring reads of a running portal, counted as it
// goes and written in the Prometheus text format: requests by route and
// status, the game's answers by result code (registrations among them),
// refused connections, how long the store takes, and uploaded runs: their
// uploads, their verdicts and how long the replays take.

#include "portal/runs/RunJudge.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <map>
#include <utility>

namespace vk::portal {

class PortalMetrics {
public:
    void countRequest(const QString& route, int status);
    void countGameAnswer(int code);
    void observeStore(double seconds);
    void countUploadReceived();
    // "accepted", or the code the upload was refused with.
    void countUpload(const char* code);
    // A verdict stored, with the time of its replay.
    void countVerdict(VerdictKind kind, double replaySeconds);

    // What is read when the page is asked for, not counted as it goes.
    struct Gauges {
        int openConnections = 0;
        int refusedConnections = 0;
        int queuedReplays = 0;
    };
    QByteArray render(const Gauges& gauges) const;

private:
    static constexpr std::array<double, 10> storeBuckets{0.0005, 0.001, 0.0025, 0.005, 0.01,
                                                         0.025,  0.05,  0.1,    0.25,  1.0};
    std::map<std::pair<QString, int>, quint64> requests;
    std::map<int, quint64> gameAnswers;
    std::array<quint64, storeBuckets.size()> storeCounts{};
    quint64 storeCount = 0;
    double storeSum = 0;

    static constexpr std::array<double, 10> judgeBuckets{0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 1.0, 5.0};
    quint64 uploadsReceived = 0;
    std::map<QByteArray, quint64> uploads;
    std::array<quint64, 3> verdicts{};
    std::array<quint64, judgeBuckets.size()> judgeCounts{};
    double judgeSum = 0;
};

// /api/v1/runs/ID/demo
bool isRunDemoPath(const QString& path);
// A route's name for counting: the path of a page the portal serves, or
// "other", so that made-up addresses cannot grow the table.
QString routeLabel(const QString& path);

} // namespace vk::portal
