// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the store keeps of a registered score, and the rows of its tables.

#include <QString>

#include <cstdint>

namespace vk::portal {

// One registration: every field of the form but the password, with when and
// from where it came.
struct ScoreEntry {
    std::int64_t memberId = 0;
    QString userName;
    int gameNumber = 0;
    std::int32_t score = 0;
    std::int32_t gameTime = 0;
    std::int32_t lifetimePlayTime = 0;
    std::int32_t speedCount = 0;
    QString processorName;
    std::uint32_t checksum = 0;
    std::uint32_t fileLength = 0;
    QString scoreAndUserName;
    std::int32_t lengthPlusScore = 0;
    std::int64_t registeredAt = 0;
    QString clientAddress;
    // Names the member and every field of the form: a form sent again (a
    // game that never heard its answer tries once more) has the same one
    // and is not stored a second time.
    QString formDigest;
};

// The digest of an entry's member and form fields (not when or from where).
QString formDigestOf(const ScoreEntry& entry);

struct TableRow {
    std::int64_t memberId = 0;
    QString displayName;
    std::int32_t score = 0;
    std::int32_t gameTime = 0;
    std::int64_t registeredAt = 0;
    std::int64_t verifiedRun = 0; // the run that proves this score; 0 for none
};

} // namespace vk::portal
