// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/LocalScores.h"

#include "core/engine/Game.h"

#include "app/shell/SettingsStore.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vk {
namespace {

namespace fs = std::filesystem;

// Offers a finished game to LocalScores and looks at what comes of it in the table in memory, in
// the file on disk and in the dialogs. EndedWorld gives fixed numbers for the record, while
// Dialogs answers for the player and keeps what it was shown and told. A test that needs an old
// file writes it and calls load before offer. Settings and scores live in a temporary folder made
// anew for each test.
struct EndedWorld final : TickedWorld {
    void preTick() override {}
    void updatePhase() override {}
    void render() override {}
    bool isFinished() const override { return true; }
    bool isFrozen() const override { return false; }
    bool showsTitle() const override { return false; }
    void hold(std::uint32_t) override {}
    std::int32_t shownScore() const override { return score; }
    std::int32_t shownLevel() const override { return 2; }
    std::int32_t chosenCharacter() const override { return 1; }
    std::uint32_t gamePlayTime() const override { return 83000; }
    std::int32_t score = 55;
};

// Answers the name question at once; an empty answer stands for a name left out.
struct Dialogs final : ScoreTableDialogs {
    std::optional<std::string> askName(const std::string&, std::size_t, std::int32_t) override { return answer; }
    void showTable(const ScoreTable&, std::optional<std::size_t> h) override { shown.push_back(h); }
    void tell(const std::string& message) override { told.push_back(message); }
    std::optional<std::string> answer = std::string("Anna");
    std::vector<std::optional<std::size_t>> shown;
    std::vector<std::string> told;
};

class LocalScoresTest : public ::testing::Test {
protected:
    LocalScoresTest()
    {
        // Set before open, because setPath only counts for QSettings objects made after it.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        settings.open("LocalScoresTest", "Store");
    }
    void write(const std::string& text)
    {
        // An ofstream makes no folders, and "data" is not there in a fresh temporary folder.
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string read() const
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The order matters: file is built from folder, and scores is given file, settings and
    // dialogs, so those have to be made first.
    QTemporaryDir folder;
    SettingsStore settings;
    fs::path file = fs::path(folder.path().toStdString()) / "data" / "scores.txt";
    Dialogs dialogs;
    LocalScores scores{file, settings, dialogs};
    EndedWorld world;
};

TEST_F(LocalScoresTest, AGameKeepsWhatTheWorldSaysOfIt)
{
    EXPECT_TRUE(scores.offer(world, "2026-12-21T01:35:00Z"));
    const GameRecord expected{55, 2, 1, 83000, "2026-12-21T01:35:00Z", "Anna"};
    ASSERT_EQ(scores.table().games().size(), 1u);
    EXPECT_EQ(scores.table().games()[0], expected);
    EXPECT_EQ(loadScoreTable(file).table.games().at(0), expected);
}

TEST_F(LocalScoresTest, ANameLeftOutStillKeepsTheGame)
{
    // With no answer the record gets an empty name, and the name remembered from before is not
    // replaced.
    dialogs.answer.reset();
    settings.writeString("lastScoreName", "Bo");
    EXPECT_TRUE(scores.offer(world, "2026-12-21T01:35:00Z"));
    EXPECT_EQ(scores.table().games().at(0).name, "");
    EXPECT_EQ(settings.readString("lastScoreName"), "Bo");
}

TEST_F(LocalScoresTest, ADamagedFileIsSetAsideWithAMessage)
{
    write("not a table\n");
    scores.load();
    ASSERT_EQ(dialogs.told.size(), 1u);
    EXPECT_NE(dialogs.told[0].find(file.string() + ".damaged-1"), std::string::npos);
    EXPECT_TRUE(fs::exists(file.string() + ".damaged-1"));
    // The damaged file has been moved away, so this game is saved under the usual path and no
    // second message comes.
    scores.offer(world, "2026-12-21T01:35:00Z");
    EXPECT_EQ(loadScoreTable(file).state, ScoreFileState::loaded);
    EXPECT_EQ(dialogs.told.size(), 1u);
}

TEST_F(LocalScoresTest, ANewerVersionsFileIsNeverWrittenOver)
{
    const std::string newer = "vindelkast-best-games 9\nwhatever comes next\n";
    write(newer);
    scores.load();
    ASSERT_EQ(dialogs.told.size(), 1u);
    EXPECT_TRUE(scores.offer(world, "2026-12-21T01:35:00Z"));
    // Shown for this run, not stored.
    EXPECT_EQ(dialogs.shown.size(), 1u);
    // Compared as raw bytes, so even a rewrite with the same meaning would fail.
    EXPECT_EQ(read(), newer);
}

} // namespace
} // namespace vk
