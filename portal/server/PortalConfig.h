// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the operator chooses about a running portal.

#include "portal/auth/PasswordHash.h"
#include "portal/http/GuardedTcpServer.h"
#include "portal/http/TrustedProxies.h"
#include "portal/runs/JudgeLimits.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace vk::portal {

struct PortalConfig {
    // The newest version of the game, sent as the second line of every
    // answer to the game: above 1, the game opens the new-version page.
    int latestVersion = 1;
    // How the portal is reached from outside, for links in mails and on the
    // pages ("http://spel.example.se:8447"); no trailing slash.
    QString publicUrl = QStringLiteral("http://localhost:8447");
    // Where newer versions of the game can be fetched; empty for none.
    QString downloadUrl;
    int passwordIterations = defaultPasswordIterations;
    int hashThreads = 2;
    int maximumPendingHashes = 64;
    ConnectionLimits connections;
    // Reverse proxies whose X-Forwarded-For names the client.
    TrustedProxies trustedProxies;

    // Failed logins per member from one address, and per address: those
    // wait out the window. A member's failures from everywhere only slow
    // each further check down (the delay doubles from the first one past
    // `memberFailuresBeforeDelay`), up to a much higher ceiling: someone who
    // knows an address alone must not lock its member out.
    int memberAddressFailures = 5;
    int addressFailures = 20;
    int memberFailuresBeforeDelay = 5;
    int memberFailureDelayMilliseconds = 250;
    int maximumMemberFailureDelayMilliseconds = 8000;
    int memberFailureCeiling = 200;
    qint64 failureWindowMilliseconds = 15 * 60 * 1000;
    // New members per address, and reset mails per member and per address.
    int registrationsPerAddress = 10;
    int resetMailsPerMember = 3;
    int resetMailsPerAddress = 10;
    qint64 hourlyWindowMilliseconds = 60 * 60 * 1000;
    qint64 resetTokenLifetimeMilliseconds = 60 * 60 * 1000;

    // The browser game's files, served under /spela/; empty for none.
    QString webGameFolder;
    // Rate limits in the store even on SQLite (they always are on
    // PostgreSQL), for tests of the shared form.
    bool limitsInStore = false;

    // One key=value line per request on standard error, for the journal.
    bool logRequests = true;

    // Uploaded recordings: per member and per address an hour, the largest
    // body and what it may inflate to (a 30-minute game is some 140 KB).
    int uploadsPerMember = 30;
    int uploadsPerAddress = 60;
    qsizetype maximumUploadBytes = 256 * 1024;
    std::size_t maximumRecordingBytes = 2 * 1024 * 1024;
    // Their replays: threads, queued replays, ticks per replay; how often
    // the store is swept for runs nobody judges, and when a run taken by a
    // process that never finished it is taken again.
    int judgeThreads = defaultJudgeThreads;
    int maximumQueuedRuns = defaultJudgeQueue;
    std::uint64_t replayTickBudget = defaultReplayTicks;
    int runSweepMilliseconds = defaultSweepMilliseconds;
    qint64 staleJudgingMilliseconds = 5 * 60 * 1000;

    int tableRows = 50;
    int newestRows = 10;
};

} // namespace vk::portal
