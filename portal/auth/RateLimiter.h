// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts events (failed logins, registrations, reset mails) per key (a
// member, a client address) in a sliding window, and says how long a key
// must wait once it has used up its allowance.

#include "portal/auth/SharedRateEvents.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace vk::portal {

class RateLimiter {
public:
    using Milliseconds = std::int64_t;

    // At most `allowance` events per key within `window`. The table keeps
    // at most `maximumKeys` keys; beyond that the keys whose events have all
    // expired go first, then the key seen least recently.
    RateLimiter(int allowance, Milliseconds window, std::size_t maximumKeys = 100000);

    // 0 when the key may act now, otherwise the milliseconds until its oldest
    // counted event leaves the window.
    Milliseconds waitFor(const std::string& key, Milliseconds now);
    void record(const std::string& key, Milliseconds now);
    // The events of the key still in the window (at most the allowance).
    int count(const std::string& key, Milliseconds now);
    void forget(const std::string& key);

    std::size_t keyCount() const { return entries.size(); }

    // From now on the events live in `events` under `kind`, where other
    // processes count them too, and not in this object.
    void share(SharedRateEvents* events, std::string kind);
    bool isShared() const { return shared != nullptr; }
    const std::string& sharedName() const { return sharedKind; }
    Milliseconds windowLength() const { return window; }
    // waitFor and count from a key's events fetched elsewhere (any order,
    // older ones included).
    Milliseconds waitAmong(std::vector<Milliseconds> events, Milliseconds now) const;
    int countAmong(const std::vector<Milliseconds>& events, Milliseconds now) const;

private:
    struct Entry {
        std::deque<Milliseconds> events;
        Milliseconds lastSeen = 0;
    };
    void expire(Entry& entry, Milliseconds now) const;
    void makeRoom(Milliseconds now);

    int allowance;
    Milliseconds window;
    std::size_t maximumKeys;
    std::unordered_map<std::string, Entry> entries;
    SharedRateEvents* shared = nullptr;
    std::string sharedKind;
};

} // namespace vk::portal
