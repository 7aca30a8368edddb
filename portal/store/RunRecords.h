// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the store keeps of an uploaded recording and its judgement.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace vk::portal {

// A run's way through the portal: stored, taken by one process, judged.
enum class RunState { pending, judging, verified, unverified };

QString runStateName(RunState state);
// Unknown text reads as pending: it is then judged again, never shown verified.
RunState runStateNamed(const QString& name);

struct RunRecord {
    std::int64_t id = 0;
    std::int64_t scoreId = 0;
    std::int64_t memberId = 0;
    QByteArray demoGzip; // as uploaded
    QString demoHash;    // SHA-256 of the inflated recording, hex
    std::uint32_t seed = 0;
    RunState state = RunState::pending;
    QString reason;
    int coreVersion = 0;
    std::int64_t uploadedAt = 0;
    // Times a process took it for judging: 1 once judged, unless a process
    // died with it.
    int claims = 0;
    // What the registration claimed, for the judge.
    std::int32_t claimedScore = 0;
    std::int32_t claimedGameTime = 0;
};

// A row of the live table: a member's best score, or best verified score.
struct TopRow {
    QString displayName;
    std::int32_t score = 0;
    std::int32_t gameTime = 0;
    std::int64_t registeredAt = 0;
    std::int64_t verifiedRun = 0; // the run that proves the score; 0 for none
};

} // namespace vk::portal
