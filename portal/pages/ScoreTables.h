// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The high-score tables of the home page and the sponsor's page: each
// member's best, the newest registrations, which of them the portal has
// proven by replaying their recordings, and the switch between all scores
// and the proven ones alone.

#include "portal/store/ScoreRecords.h"

#include <QList>
#include <QString>
#include <QUrlQuery>

namespace vk::portal {

// The query item of the view of verified scores alone: "?verifierade=1".
inline constexpr const char* verifiedViewItem = "verifierade";
bool wantsVerifiedOnly(const QUrlQuery& query);

// Each member's best; the first row stands out.
QString bestScoresTable(const QList<TableRow>& rows);
QString newestScoresTable(const QList<TableRow>& rows);
// What a verified score proves, and what it does not.
QString verifiedExplanation();
// A link from one view to the other, on the page at `path`.
QString verifiedViewSwitch(const QString& path, bool verifiedOnly);

} // namespace vk::portal
