// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where rate limiters keep their events when several portal processes must
// see the same counts: a table of the database they share.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vk::portal {

class SharedRateEvents {
public:
    virtual ~SharedRateEvents() = default;

    // The newest `limit` events of the key at or after `since`, oldest first.
    virtual std::vector<std::int64_t> rateEvents(const std::string& kind, const std::string& key, std::int64_t since,
                                                 int limit) = 0;
    virtual void addRateEvent(const std::string& kind, const std::string& key, std::int64_t at) = 0;
    virtual void removeRateEvents(const std::string& kind, const std::string& key) = 0;

    // The events at or after `since` of several (kind, key) pairs at once,
    // in any order: one round trip where a check needs several limits.
    struct Keyed {
        std::string kind;
        std::string key;
        std::int64_t at = 0;
    };
    virtual std::vector<Keyed> rateEventsOfKeys(const std::vector<std::pair<std::string, std::string>>& keys,
                                                std::int64_t since) = 0;
};

} // namespace vk::portal
