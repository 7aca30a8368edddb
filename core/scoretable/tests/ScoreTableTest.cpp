// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scoretable/ScoreTable.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

// Checks the table in memory: the order of the games, the limit of ten, the refusal of games
// without points and the tidying of names. game() builds a record in which only score and name
// vary, and scores() reduces a table to its scores, so that a test can compare the whole order at
// once.
GameRecord game(std::int32_t score, std::string name = "A")
{
    return {score, 2, 0, 60000, "2026-12-21T01:35:00Z", std::move(name)};
}

std::vector<std::int32_t> scores(const ScoreTable& t)
{
    std::vector<std::int32_t> out;
    for (const GameRecord& g : t.games())
        out.push_back(g.score);
    return out;
}

TEST(ScoreTable, GamesStandBestFirstAndAnEqualScoreGoesBelow)
{
    ScoreTable t;
    EXPECT_EQ(t.enter(game(50, "first")), 0u);
    EXPECT_EQ(t.enter(game(120)), 0u);
    // With 120 and 50 in the table, the second 50 goes below the first, to place 2. 80 then enters
    // at 1 and pushes both down.
    EXPECT_EQ(t.enter(game(50, "second")), 2u);
    EXPECT_EQ(t.enter(game(80)), 1u);
    EXPECT_EQ(scores(t), (std::vector<std::int32_t>{120, 80, 50, 50}));
    EXPECT_EQ(t.games()[2].name, "first");
    EXPECT_EQ(t.games()[3].name, "second");
}

TEST(ScoreTable, TheEleventhGameEntersOnlyByBeatingTheTenth)
{
    ScoreTable t;
    for (int s = 10; s <= 100; s += 10)
        t.enter(game(s));
    ASSERT_EQ(t.games().size(), ScoreTable::capacity);
    // Equal to the tenth: the earlier game keeps its place.
    EXPECT_EQ(t.placeFor(10), std::nullopt);
    EXPECT_EQ(t.enter(game(10)), std::nullopt);
    EXPECT_EQ(t.enter(game(5)), std::nullopt);
    // 11 beats the tenth score, 10, and takes its place. 1000 then enters at the top and pushes 11
    // out, which leaves 20 last.
    EXPECT_EQ(t.enter(game(11)), 9u);
    EXPECT_EQ(t.games().size(), ScoreTable::capacity);
    EXPECT_EQ(t.games().back().score, 11);
    EXPECT_EQ(t.enter(game(1000)), 0u);
    EXPECT_EQ(t.games().back().score, 20);
}

TEST(ScoreTable, AGameWithoutPointsNeverEnters)
{
    ScoreTable t;
    EXPECT_EQ(t.placeFor(0), std::nullopt);
    EXPECT_EQ(t.enter(game(0)), std::nullopt);
    EXPECT_EQ(t.enter(game(-3)), std::nullopt);
    EXPECT_TRUE(t.games().empty());
}

TEST(ScoreTable, NamesAreKeptOnOneLineAndNotTooLong)
{
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"  Anna  ", "Anna"},
        {"Tab\there", "Tab here"},
        {"two\nlines", "two lines"},
        {"\t\n ", ""},
        {"Åsa Öberg", "Åsa Öberg"},
        {"0123456789012345678901234567890123456789XYZ", "0123456789012345678901234567890123456789"},
        // Cut before a two-byte letter that would straddle the limit.
        {"012345678901234567890123456789012345678Ö", "012345678901234567890123456789012345678"},
    };
    // The last case is 39 digits and a letter of two bytes, 41 in all. A cut at 40 would split the
    // letter, so 39 bytes stay.
    for (const auto& c : cases)
        EXPECT_EQ(ScoreTable::keptName(c.typed), c.kept) << c.typed;
    ScoreTable t;
    t.enter(game(5, "x\ty"));
    EXPECT_EQ(t.games()[0].name, "x y");
}

} // namespace
} // namespace vk
