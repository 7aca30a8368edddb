// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an operator's monitoring reads of a running portal, counted as it
// goes and written in the Prometheus text format: requests by route and
// status, the game's answers by result code (registrations among them),
// refused connections, and how long the store takes.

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

    // The whole page; the connection figures are read when it is asked for.
    QByteArray render(int openConnections, int refusedConnections) const;

private:
    static constexpr std::array<double, 10> storeBuckets{0.0005, 0.001, 0.0025, 0.005, 0.01,
                                                         0.025,  0.05,  0.1,    0.25,  1.0};
    std::map<std::pair<QString, int>, quint64> requests;
    std::map<int, quint64> gameAnswers;
    std::array<quint64, storeBuckets.size()> storeCounts{};
    quint64 storeCount = 0;
    double storeSum = 0;
};

// /api/v1/runs/ID/demo
bool isRunDemoPath(const QString& path);
// A route's name for counting: the path of a page the portal serves, or
// "other", so that made-up addresses cannot grow the table.
QString routeLabel(const QString& path);

} // namespace vk::portal
