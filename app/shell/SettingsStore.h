// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values that outlive a run: the accumulated play time, whether the rules
// were shown once, the last login name, and the two web addresses. One
// per-user store (a file on Linux, the registry on Windows).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QSettings;

namespace vk {

class SettingsStore {
public:
    static constexpr const char* organisationName = "Kavlo";
    static constexpr const char* applicationName = "Marvo447447";
    // A stored string longer than this (in bytes, its terminating zero not
    // counted) is not read, and is refused when written.
    static constexpr std::size_t maxStringBytes = 1023;
    // A settings file larger than this is set aside like a damaged one: the
    // game's few values take a few kilobytes at most.
    static constexpr std::size_t maxFileBytes = 1024 * 1024;

    // How the store tells the player that it set a damaged file aside, could
    // not, or cannot save; by default a line on standard error.
    using Notice = std::function<void(const std::string&)>;

    explicit SettingsStore(Notice notice = {});
    virtual ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens the store of the organisation and application. A settings file
    // that cannot be parsed is renamed aside (its name with ".damaged", or
    // ".damaged-2" and so on when that is taken), the notice names it, and
    // the store starts afresh in its place: one bad line would otherwise
    // make every write fail and the rules show at every start. A file above
    // maxFileBytes is set aside the same way, unread. A store that still
    // cannot be read, or whose damaged file cannot be set aside, stays
    // closed, and the notice says so: every read gives the default and
    // every write fails. The first failed write of a run is told as well.
    bool open(const std::string& organisation = organisationName, const std::string& application = applicationName);
    bool isOpen() const { return settings != nullptr; }
    // Where the last open put a damaged file; empty when it did not.
    const std::string& setAsidePath() const { return setAside; }

    // An unsigned 32-bit value; 0 when it is missing or is not such a number.
    std::uint32_t readInt(const std::string& name) const;
    // Nothing when the value is missing, is not text, or is too long.
    std::optional<std::string> readString(const std::string& name) const;
    // Whether the value reached the store.
    bool writeInt(const std::string& name, std::uint32_t value);
    bool writeString(const std::string& name, const std::string& text);

private:
    bool commit();

    Notice notice;
    std::unique_ptr<QSettings> settings;
    std::string setAside;
    bool saveFailureTold = false;
};

} // namespace vk
