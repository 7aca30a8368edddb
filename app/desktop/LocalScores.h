// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The local table of the ten best games in the program: kept in the user's
// data folder, offered a game once it is over, shown from the menu. Works
// without any network; the online registration goes on as before.

#include "core/scoretable/ScoreTableFile.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace vk {

class SettingsStore;
class TickedWorld;

// How the table meets the player.
class ScoreTableDialogs {
public:
    virtual ~ScoreTableDialogs() = default;
    // The name for a game that entered at `place` (0 the best), or nothing
    // when the player would rather not say; `suggested` is the last name.
    virtual std::optional<std::string> askName(const std::string& suggested, std::size_t place, std::int32_t score) = 0;
    // The table, with the game at `highlight` marked.
    virtual void showTable(const ScoreTable& table, std::optional<std::size_t> highlight) = 0;
    virtual void tell(const std::string& message) = 0;
};

class LocalScores {
public:
    static constexpr const char* fileName = "scores.txt";
    // Where the table lives: scores.txt in the program's data folder (see
    // DataFolder.h); empty without a home folder.
    static std::filesystem::path defaultPath();

    LocalScores(std::filesystem::path file, SettingsStore& settings, ScoreTableDialogs& dialogs);

    // Reads the file; tells the player once when it was set aside or is a
    // newer version's.
    void load();

    // A game has just ended: when it enters the table, asks for the name,
    // keeps the table and shows it. True when a dialog was shown.
    bool offer(const TickedWorld& world, const std::string& date);
    void show();

    const ScoreTable& table() const { return current; }

private:
    std::filesystem::path path;
    SettingsStore& settings;
    ScoreTableDialogs& dialogs;
    ScoreTable current;
    // A newer version's file is never written over.
    bool writable = true;
    bool loaded = false;
};

} // namespace vk
