// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scoretable/ScoreTable.h"

#include <algorithm>

namespace vk {

// Keeps a table of games ordered from the highest score down, with at most capacity rows. enter
// asks placeFor for the row, tidies the name with keptName and inserts the game there, so the
// order holds without sorting. A score of zero or less, or one that would land past the last row,
// gets std::nullopt and changes nothing.
std::optional<std::size_t> ScoreTable::placeFor(std::int32_t score) const
{
    if (score <= 0)
        return std::nullopt;
    // Below every game with the same score or more.
    const auto at =
        std::find_if(entries.begin(), entries.end(), [score](const GameRecord& g) { return g.score < score; });
    // With 50, 40, 40, 30 a new 40 gets place 3, after its equals. If no score is lower, the place
    // is the row after the last.
    const auto place = static_cast<std::size_t>(at - entries.begin());
    if (place >= capacity)
        return std::nullopt;
    return place;
}

std::optional<std::size_t> ScoreTable::enter(GameRecord game)
{
    const std::optional<std::size_t> place = placeFor(game.score);
    if (!place)
        return std::nullopt;
    game.name = keptName(game.name);
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(*place), std::move(game));
    // A full table holds one row too many after the insertion, and the lowest is dropped.
    if (entries.size() > capacity)
        entries.resize(capacity);
    return place;
}

std::string ScoreTable::keptName(std::string_view typed)
{
    std::string name;
    for (const char c : typed) {
        // Where char is signed, the bytes of UTF-8 letters are negative and would pass for control
        // characters below 0x20.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f)
            name.push_back(' ');
        else
            name.push_back(c);
    }
    const auto first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    name = name.substr(first, name.find_last_not_of(' ') - first + 1);
    if (name.size() > maxNameBytes) {
        // name[cut] is the first byte to go. If it continues a character, the cut moves back to
        // that character's first byte, so the whole character is dropped.
        std::size_t cut = maxNameBytes;
        // Not inside a character: continuation bytes are 10xxxxxx.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80)
            --cut;
        name.resize(cut);
        // The cut can leave a blank from the middle of the name at its end.
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
    }
    return name;
}

} // namespace vk
