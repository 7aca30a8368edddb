// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/auth/RateLimiter.h"

#include <algorithm>
#include <vector>

namespace vk::portal {

// Limits how many events a key may have within a sliding window of time. A caller asks waitFor()
// for the milliseconds left, 0 meaning go ahead, and reports the event itself through record(),
// since asking records nothing. Events live in entries, or in a shared store once share() has set
// one; waitAmong() and countAmong() apply the same rule to a list the caller holds. The allowance
// is at least 1, so a full list always has a front event.
RateLimiter::RateLimiter(int allowance_, Milliseconds window_, std::size_t maximumKeys_)
    : allowance(std::max(1, allowance_)), window(window_), maximumKeys(std::max<std::size_t>(1, maximumKeys_))
{}

void RateLimiter::expire(Entry& entry, Milliseconds now) const
{
    // An event counts up to but not including its time plus the window: with a window of 1000, one
    // at 5000 is gone at 6000. Stopping at the first live event relies on the times being in
    // order.
    while (!entry.events.empty() && entry.events.front() + window <= now)
        entry.events.pop_front();
}

void RateLimiter::share(SharedRateEvents* events, std::string kind)
{
    shared = events;
    sharedKind = std::move(kind);
    entries.clear();
}

RateLimiter::Milliseconds RateLimiter::waitFor(const std::string& key, Milliseconds now)
{
    if (shared) {
        // now - window + 1 is the oldest time that expire() would still keep.
        const auto events = shared->rateEvents(sharedKind, key, now - window + 1, allowance);
        if (static_cast<int>(events.size()) < allowance)
            return 0;
        return events.front() + window - now;
    }
    const auto found = entries.find(key);
    if (found == entries.end())
        return 0;
    Entry& entry = found->second;
    expire(entry, now);
    if (entry.events.empty()) {
        entries.erase(found);
        return 0;
    }
    if (static_cast<int>(entry.events.size()) < allowance)
        return 0;
    // With an allowance of 3, a window of 60000 and events at 1000, 2000 and 3000, asking at 11000
    // gives 1000 + 60000 - 11000 = 50000.
    return entry.events.front() + window - now;
}

void RateLimiter::record(const std::string& key, Milliseconds now)
{
    if (shared) {
        shared->addRateEvent(sharedKind, key, now);
        return;
    }
    auto found = entries.find(key);
    if (found == entries.end()) {
        if (entries.size() >= maximumKeys)
            makeRoom(now);
        found = entries.emplace(key, Entry{}).first;
    }
    Entry& entry = found->second;
    expire(entry, now);
    entry.events.push_back(now);
    // Only the newest `allowance` events can ever decide a wait.
    while (static_cast<int>(entry.events.size()) > allowance)
        entry.events.pop_front();
    entry.lastSeen = now;
}

int RateLimiter::count(const std::string& key, Milliseconds now)
{
    if (shared)
        return static_cast<int>(shared->rateEvents(sharedKind, key, now - window + 1, allowance).size());
    const auto found = entries.find(key);
    if (found == entries.end())
        return 0;
    expire(found->second, now);
    return static_cast<int>(found->second.events.size());
}

RateLimiter::Milliseconds RateLimiter::waitAmong(std::vector<Milliseconds> events, Milliseconds now) const
{
    std::erase_if(events, [&](Milliseconds at) { return at + window <= now; });
    if (static_cast<int>(events.size()) < allowance)
        return 0;
    std::sort(events.begin(), events.end());
    // The list may hold more than the allowance, so the wait hangs on the event that many from the
    // end. With an allowance of 2 and events at 1000, 4000 and 5000, that is 4000: once it
    // expires, one is left.
    return events[events.size() - static_cast<std::size_t>(allowance)] + window - now;
}

int RateLimiter::countAmong(const std::vector<Milliseconds>& events, Milliseconds now) const
{
    const auto live = std::count_if(events.begin(), events.end(), [&](Milliseconds at) { return at + window > now; });
    // Capped to agree with count(), whose in-memory lists never hold more than the allowance.
    return std::min(allowance, static_cast<int>(live));
}

void RateLimiter::forget(const std::string& key)
{
    if (shared)
        shared->removeRateEvents(sharedKind, key);
    entries.erase(key);
}

void RateLimiter::makeRoom(Milliseconds now)
{
    for (auto it = entries.begin(); it != entries.end();) {
        expire(it->second, now);
        it = it->second.events.empty() ? entries.erase(it) : std::next(it);
    }
    if (entries.size() < maximumKeys)
        return;
    // Still full of live keys: drop the tenth seen least recently at once, so
    // that a flood of new keys costs one sweep per tenth, not one per key.
    std::vector<Milliseconds> seen;
    seen.reserve(entries.size());
    for (const auto& [key, entry] : entries)
        seen.push_back(entry.lastSeen);
    const std::size_t dropped = std::max<std::size_t>(1, seen.size() / 10);
    std::nth_element(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(dropped - 1), seen.end());
    const Milliseconds threshold = seen[dropped - 1];
    std::size_t removed = 0;
    // Several keys can share the threshold time, so the count of removed entries also ends the
    // loop; 250 keys lose 25, not every tie.
    for (auto it = entries.begin(); it != entries.end() && removed < dropped;) {
        if (it->second.lastSeen <= threshold) {
            it = entries.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
}

} // namespace vk::portal
