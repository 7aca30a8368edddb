// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/StoredValues.h"

#include "app/shell/SettingsStore.h"

#include <charconv>

namespace vk {

// Reads whole numbers and yes/no flags that the store keeps as text. readStoredFlag asks
// readStoredNumber, which asks SettingsStore::readString, so a value refused at either step comes
// out as nothing from the one and as the caller's fallback from the other.
std::optional<std::int64_t> readStoredNumber(const SettingsStore& settings, const std::string& name)
{
    const std::optional<std::string> text = settings.readString(name);
    if (!text || text->empty())
        return std::nullopt;
    std::int64_t value = 0;
    const char* end = text->data() + text->size();
    const auto [last, error] = std::from_chars(text->data(), end, value);
    // The whole text must be the number: "12px" parses as 12 but stops at the p, so last is not
    // end and the result is nothing. A leading space or plus sign is refused too, since from_chars
    // skips neither.
    if (error != std::errc{} || last != end)
        return std::nullopt;
    return value;
}

bool readStoredFlag(const SettingsStore& settings, const std::string& name, bool fallback)
{
    const auto value = readStoredNumber(settings, name);
    // An empty optional equals neither 0 nor 1, so a missing value falls through to the fallback
    // just as a stored 2 does.
    if (value == 0)
        return false;
    if (value == 1)
        return true;
    return fallback;
}

} // namespace vk
