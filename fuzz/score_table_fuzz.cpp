// SPDX-License-Identifier: GPL-3.0-or-later
// The local table of best games as its file holds it: a table that reads
// keeps the table's own rules (at most ten games, best first, each with
// points and a name the table would keep), is written and read back the
// same, and still takes a new game by those rules.

#include "core/scoretable/ScoreTable.h"
#include "core/scoretable/ScoreTableFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkRules(const vk::ScoreTable& table)
{
    const auto& games = table.games();
    check(games.size() <= vk::ScoreTable::capacity);
    for (std::size_t k = 0; k < games.size(); ++k) {
        check(games[k].score > 0);
        check(games[k].name == vk::ScoreTable::keptName(games[k].name));
        if (k > 0)
            check(games[k - 1].score >= games[k].score);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    bool newer = false;
    std::optional<vk::ScoreTable> table = vk::parseScoreTable(text, problem, newer);
    if (!table) {
        check(!problem.empty());
        return 0;
    }
    checkRules(*table);

    const std::string written = vk::formatScoreTable(*table);
    std::string again;
    bool newerAgain = true;
    const std::optional<vk::ScoreTable> reread = vk::parseScoreTable(written, again, newerAgain);
    check(reread.has_value() && !newerAgain);
    check(reread->games() == table->games());
    check(vk::formatScoreTable(*reread) == written);

    // A game of the middle score, named by the input itself.
    vk::GameRecord game;
    game.score = table->games().empty() ? 1 : table->games()[table->games().size() / 2].score;
    game.level = 1;
    game.date = "2026-01-01T00:00:00Z";
    game.name = std::string(text.substr(0, 64));
    const auto expected = table->placeFor(game.score);
    const auto place = table->enter(game);
    check(place == expected);
    if (place)
        check(table->games()[*place].name == vk::ScoreTable::keptName(game.name));
    checkRules(*table);
    return 0;
}
