// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score table's file. A small text file in UTF-8:
//
//   # comment lines start with '#' and are ignored
//   vindelkast-best-games 1
//   SCORE<TAB>LEVEL<TAB>CHARACTER<TAB>PLAYTIME<TAB>DATE<TAB>NAME
//   ...
//
// The first line that is not a comment names the format and its version;
// then one line per game, best first: score and level (whole numbers above
// 0), the character (0 or 1), the play time in milliseconds, the date (UTC,
// 2026-12-21T01:35:00Z) and the name (the rest of the line), at most ten.
//
// The file is only ever replaced whole: a new file is written beside it and
// renamed over it, so a reader (or a second program) sees the old table or
// the new one, never half of one. A file that cannot be understood is set
// aside under a new name, never overwritten; one written by a newer version
// is left alone and not written to.

#include "core/scoretable/ScoreTable.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vk {

inline constexpr const char* scoreTableMagic = "vindelkast-best-games";
inline constexpr int scoreTableVersion = 1;

enum class ScoreFileState {
    missing, // no file yet: an empty table
    loaded,
    setAside, // damaged or not ours: moved to `setAsidePath`, empty table
    newer,    // a newer version's: left alone, empty table, not to be saved
    unreadable,
};

struct LoadedScoreTable {
    ScoreTable table;
    ScoreFileState state = ScoreFileState::missing;
    std::filesystem::path setAsidePath;
    // What was wrong, for the message to the player.
    std::string problem;
};

std::string formatScoreTable(const ScoreTable& table);

// The table, or nothing with `problem` saying what is wrong; `newer` is set
// for a file of a later version of this format.
std::optional<ScoreTable> parseScoreTable(std::string_view text, std::string& problem, bool& newer);

// Reads the file; a damaged or foreign one is renamed to PATH.damaged-N
// (the first N not taken).
LoadedScoreTable loadScoreTable(const std::filesystem::path& path);

// Writes the table to a new file in the same folder (making the folder when
// needed) and renames it over `path`. False, leaving the old file, when that
// fails.
bool saveScoreTable(const std::filesystem::path& path, const ScoreTable& table);

} // namespace vk
