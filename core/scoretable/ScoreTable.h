// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ten best games played on this computer, best first. A game enters when
// it scores more than nothing and beats the tenth; among equal scores the
// game that got there first keeps the higher place.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

struct GameRecord {
    std::int32_t score = 0;
    std::int32_t level = 0;
    // 0 or 1: which helper played.
    std::int32_t character = 0;
    std::uint32_t playTime = 0; // milliseconds
    // When the game ended: UTC in the form 2026-12-21T01:35:00Z.
    std::string date;
    std::string name;

    friend bool operator==(const GameRecord&, const GameRecord&) = default;
};

class ScoreTable {
public:
    static constexpr std::size_t capacity = 10;
    // In bytes of UTF-8; a longer name is cut at a character's start.
    static constexpr std::size_t maxNameBytes = 40;

    const std::vector<GameRecord>& games() const { return entries; }

    // The place (0 the best) a game of this score would take, or nothing
    // when it would not enter.
    std::optional<std::size_t> placeFor(std::int32_t score) const;
    // Enters the game (its name made fit to keep); its place, or nothing.
    std::optional<std::size_t> enter(GameRecord game);

    // A name as the table keeps it: no control characters (a tab or a line
    // break would break the file), no blanks around it, at most
    // maxNameBytes.
    static std::string keptName(std::string_view typed);

private:
    std::vector<GameRecord> entries;
};

} // namespace vk
