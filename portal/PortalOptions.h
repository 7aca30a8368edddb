// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The portal's command line.

#include "portal/runs/JudgeLimits.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vk::portal {

inline constexpr const char* defaultListenHost = "127.0.0.1";
inline constexpr int defaultListenPort = 8447;

struct PortalOptions {
    std::string listenHost = defaultListenHost;
    int listenPort = defaultListenPort;
    // Empty: the SQLite file in the user's data folder.
    std::string database;
    int latestVersion = 1;
    // Empty: made from the listening address.
    std::string publicUrl;
    std::string downloadUrl;
    std::string mailCommand;
    // Empty: "outbox" beside an SQLite file, or in the user's data folder.
    std::string outbox;
    std::string mailFrom;
    std::optional<int> passwordIterations;
    // Empty: the folder the portal's package installs the browser game in.
    std::string webGame;
    // "ADDR" or "ADDR/BITS" of each reverse proxy whose X-Forwarded-For
    // names the client.
    std::vector<std::string> trustedProxies;
    // Where /metrics and /healthz are served for the operator; empty for
    // nowhere (/healthz is on the players' address too).
    std::string metricsHost;
    int metricsPort = 0;
    // The replays of uploaded runs: threads, replays queued for them, and
    // ticks per replay.
    int judgeThreads = defaultJudgeThreads;
    int judgeQueue = defaultJudgeQueue;
    std::uint64_t replayTicks = defaultReplayTicks;
    int sweepMilliseconds = defaultSweepMilliseconds;
    bool help = false;
    bool version = false;
};

struct PortalOptionsResult {
    PortalOptions options;
    std::string error; // empty when understood
};

inline constexpr int commandLineErrorStatus = 2;

PortalOptionsResult parsePortalOptions(const std::vector<std::string>& arguments);

// "ADDR:PORT", "[IPV6]:PORT" or ":PORT" (all addresses); nothing when unreadable.
struct ListenAddress {
    std::string host;
    int port = 0;
};
std::optional<ListenAddress> parseListenAddress(const std::string& text);

// The address for links when none is given: the listening host, or
// "localhost" for a loopback or wildcard one.
std::string defaultPublicUrl(const std::string& listenHost, int port);

std::string portalUsage(const std::string& programName);

} // namespace vk::portal
