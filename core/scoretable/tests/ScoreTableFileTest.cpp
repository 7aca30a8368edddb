// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scoretable/ScoreTableFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace vk {
namespace {

namespace fs = std::filesystem;

// Checks the score file in a real folder on disk: a saved table comes back equal, refused files
// are moved aside byte for byte, and neither a failed save nor two writers at once harm the table
// in place. The fixture gives each test a folder name of its own and clears it before and after.
// Tests put raw text there with write() or go through saveScoreTable(), then compare the loaded
// state and the bytes on disk; counting the folder's entries shows whether a temporary file was
// left.
class ScoreTableFileTest : public ::testing::Test {
protected:
    // The process id and the test's name keep runs at the same time apart. The folder is only
    // cleared here, not made: write() or the first save makes it.
    ScoreTableFileTest()
        : folder(fs::temp_directory_path() /
                 ("vk-scores-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        fs::remove_all(folder);
    }
    ~ScoreTableFileTest() override { fs::remove_all(folder); }

    void write(const std::string& text)
    {
        fs::create_directories(folder);
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string read(const fs::path& p) const
    {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static ScoreTable sample()
    {
        ScoreTable t;
        t.enter({340, 4, 1, 312000, "2026-12-20T18:02:11Z", "Åsa"});
        t.enter({95, 2, 0, 61000, "2026-12-21T01:35:00Z", "Bo Ek"});
        return t;
    }

    fs::path folder;
    // Must stay below `folder`, as members are initialised in the order of their declaration.
    fs::path file = folder / "scores.txt";
};

TEST_F(ScoreTableFileTest, ATableComesBackAsItWasSaved)
{
    ASSERT_TRUE(saveScoreTable(file, sample())); // the folder is made
    const LoadedScoreTable loaded = loadScoreTable(file);
    EXPECT_EQ(loaded.state, ScoreFileState::loaded);
    EXPECT_EQ(loaded.table.games(), sample().games());
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(ScoreTableFileTest, TheFormatIsPlainTextWithAHeaderAndOneLinePerGame)
{
    const std::string text = formatScoreTable(sample());
    EXPECT_NE(text.find("\nvindelkast-best-games 1\n"), std::string::npos);
    EXPECT_NE(text.find("\n340\t4\t1\t312000\t2026-12-20T18:02:11Z\tÅsa\n95\t2\t0\t61000\t"), std::string::npos);
    std::string problem;
    // Starts true to show that the parser resets it.
    bool newer = true;
    // The game's line ends in a tab, so the sixth field is there but empty: an empty name is
    // allowed, and so is a comment after the header.
    const auto parsed =
        parseScoreTable("vindelkast-best-games 1\n# a note\n7\t1\t0\t5\t2026-01-01T00:00:00Z\t\n", problem, newer);
    ASSERT_TRUE(parsed) << problem;
    EXPECT_FALSE(newer);
    EXPECT_EQ(parsed->games().at(0).name, "");
}

TEST_F(ScoreTableFileTest, NoFileIsAnEmptyTable)
{
    const LoadedScoreTable loaded = loadScoreTable(file);
    EXPECT_EQ(loaded.state, ScoreFileState::missing);
    EXPECT_TRUE(loaded.table.games().empty());
}

TEST_F(ScoreTableFileTest, ADamagedOrForeignFileIsSetAsideNotLost)
{
    // The third text holds two valid games in the wrong order, 95 before 340. The empty one fails
    // for want of a header.
    const char* texts[] = {
        "vindelkast-best-games 1\n340\t4\t1\t312000\t2026-12-20T18:02:11Z\tÅsa\n95\t2\n", // cut short
        "vindelkast-best-games 1\n340\t4\t1\t312000\t2026-12-20T18:02:11Z\tÅsa",          // no last newline
        "vindelkast-best-games 1\n95\t2\t0\t61000\t2026-12-21T01:35:00Z\tB\n340\t4\t1\t3\t2026-12-20T18:02:11Z\tA\n",
        "vindelkast-best-games 1\n0\t1\t0\t5\t2026-01-01T00:00:00Z\tzero\n", // no points
        "vindelkast-best-games 1\n5\t1\t2\t5\t2026-01-01T00:00:00Z\tcharacter 2\n",
        "vindelkast-best-games 1\n5\t1\t0\t5\tyesterday\tdate\n",
        "[General]\nscore=5\n", // foreign
        "",
        "\x89PNG\r\n\x1a\n",
    };
    int n = 0;
    for (const char* text : texts) {
        write(text);
        const LoadedScoreTable loaded = loadScoreTable(file);
        // Files set aside earlier stay in the folder, so the n-th text must land on .damaged-n.
        ++n;
        EXPECT_EQ(loaded.state, ScoreFileState::setAside) << text;
        EXPECT_FALSE(loaded.problem.empty());
        EXPECT_TRUE(loaded.table.games().empty());
        EXPECT_FALSE(fs::exists(file));
        // Each one under a name of its own, untouched.
        EXPECT_EQ(loaded.setAsidePath, fs::path(file.string() + ".damaged-" + std::to_string(n)));
        EXPECT_EQ(read(loaded.setAsidePath), text);
    }
    std::string eleven = "vindelkast-best-games 1\n";
    // 20 down to 10 makes eleven games, valid and best first, so only their count can refuse them.
    for (int s = 20; s >= 10; --s)
        eleven += std::to_string(s) + "\t1\t0\t5\t2026-01-01T00:00:00Z\tx\n";
    write(eleven);
    EXPECT_EQ(loadScoreTable(file).state, ScoreFileState::setAside);
}

TEST_F(ScoreTableFileTest, ANewerVersionsFileIsLeftAlone)
{
    // In version 1 the extra field would put a tab in the name and damage the file. The version is
    // judged first, so the game's line is not parsed.
    const std::string text = "vindelkast-best-games 2\n340\t4\t1\t312000\t2026-12-20T18:02:11Z\tÅsa\tgold\n";
    write(text);
    const LoadedScoreTable loaded = loadScoreTable(file);
    EXPECT_EQ(loaded.state, ScoreFileState::newer);
    EXPECT_NE(loaded.problem.find("newer"), std::string::npos);
    EXPECT_EQ(read(file), text);
}

TEST_F(ScoreTableFileTest, AFailedSaveLeavesTheOldTable)
{
    ASSERT_TRUE(saveScoreTable(file, sample()));
    const std::string before = read(file);
    // A folder where the file would go cannot be replaced.
    const fs::path blocked = folder / "blocked";
    fs::create_directories(blocked / "inside");
    EXPECT_FALSE(saveScoreTable(blocked, sample()));
    EXPECT_TRUE(fs::is_directory(blocked));
    EXPECT_EQ(read(file), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST_F(ScoreTableFileTest, TwoWritersAtOnceNeverLeaveAHalfWrittenFile)
{
    ASSERT_TRUE(saveScoreTable(file, sample()));
    ScoreTable big;
    // Each game beats those before it and enters at the top. The names are exactly maxNameBytes
    // long, from forty times 'b' to forty times 'k', so they are kept uncut.
    for (int s = 1; s <= 10; ++s)
        big.enter({s * 1000, s, s % 2, 1000u * static_cast<unsigned>(s), "2026-12-21T01:35:00Z",
                   std::string(ScoreTable::maxNameBytes, static_cast<char>('a' + s))});
    const std::string small = formatScoreTable(sample());
    const std::string large = formatScoreTable(big);
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::thread reader([&] {
        while (!stop) {
            // read() opens the file once, so a rename meanwhile leaves it on the file it opened. A
            // mix of the two tables would match neither text.
            const std::string seen = read(file);
            if (seen != small && seen != large)
                ++bad;
        }
    });
    // Both writers share a process id, so the counter in temporaryBeside() is what keeps their
    // temporary files apart.
    std::thread a([&] {
        for (int i = 0; i < 100; ++i)
            saveScoreTable(file, sample());
    });
    std::thread b([&] {
        for (int i = 0; i < 100; ++i)
            saveScoreTable(file, big);
    });
    a.join();
    b.join();
    // The last complete write wins.
    saveScoreTable(file, big);
    stop = true;
    reader.join();
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(read(file), large);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

} // namespace
} // namespace vk
