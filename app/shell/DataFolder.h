// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the game keeps what it writes besides its settings (a local score
// table, logs): the user's data folder, as the platform has it, in a folder
// named as the settings are. On Linux that is
// $XDG_DATA_HOME/Kavlo/Marvo447447 (~/.local/share when XDG_DATA_HOME is not
// set), while the settings live in $XDG_CONFIG_HOME.

#include <filesystem>
#include <optional>
#include <string_view>

namespace vk {

// The folder, whether or not it exists yet; empty when the platform has no
// such place (no home folder).
std::filesystem::path dataFolder();

// The folder, made with its parents when it is missing (the folders made
// here are the user's alone); nothing when it cannot be made.
std::optional<std::filesystem::path> makeDataFolder();

// A file directly in the made folder. Only a plain file name is taken: one
// with a folder part, "." or ".." could reach outside.
std::optional<std::filesystem::path> dataFile(std::string_view name);

} // namespace vk
