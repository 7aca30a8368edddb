// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/DataFolder.h"

#include "app/shell/SettingsStore.h"

#include <QStandardPaths>

#include <system_error>

namespace vk {

// Finds the user's data folder, makes it when needed and gives paths to files in it. Each function
// builds on the one before, and a failure travels up as an empty path or as nothing; the
// filesystem calls report through error codes instead of throwing.
std::filesystem::path dataFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    return std::filesystem::path(base.toStdString()) / SettingsStore::organisationName / SettingsStore::applicationName;
}

std::optional<std::filesystem::path> makeDataFolder()
{
    const std::filesystem::path folder = dataFolder();
    if (folder.empty())
        return std::nullopt;
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return folder;

    // Only what is made here is narrowed to the user: a parent that already
    // exists keeps the permissions it has.
    std::filesystem::path existing = folder;
    // Has to run before anything is made: it climbs to the nearest ancestor that exists, which
    // marks where the new folders begin.
    while (!existing.empty() && existing != existing.root_path() && !std::filesystem::exists(existing, error))
        existing = existing.parent_path();
    // create_directories also returns false when the folder is already there, for instance because
    // another process has just made it, so that case is accepted.
    if (!std::filesystem::create_directories(folder, error) && !std::filesystem::is_directory(folder, error))
        return std::nullopt;
    for (std::filesystem::path made = folder; made != existing && !made.empty(); made = made.parent_path())
        std::filesystem::permissions(made, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                     error);
    return folder;
}

std::optional<std::filesystem::path> dataFile(std::string_view name)
{
    // A null character would cut the name short in system calls. The test comes first, so a
    // refused name makes no folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return std::nullopt;
    const std::optional<std::filesystem::path> folder = makeDataFolder();
    if (!folder)
        return std::nullopt;
    return *folder / std::filesystem::path(name);
}

} // namespace vk
