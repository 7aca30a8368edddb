// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>

namespace vk {
namespace {

namespace fs = std::filesystem;

// Every test gets a data home of its own, and the caller's comes back after.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // getenv returns null for an unset variable, so saved stays empty then and TearDown can
        // tell unset from set to an empty text.
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            saved = old;
        std::string pattern = (fs::temp_directory_path() / "vk-data-XXXXXX").string();
        // mkdtemp writes the name it chose over the X's in the buffer itself, so pattern has to be
        // a writable string and holds the real path only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
        // The "share" folder is named but not made, so the tests can see whether and how the code
        // makes it.
        setenv("XDG_DATA_HOME", (scratch / "share").c_str(), 1);
    }
    void TearDown() override
    {
        if (saved)
            setenv("XDG_DATA_HOME", saved->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        // With an error code remove_all reports a failure there instead of throwing, so a failed
        // clean-up does not fail the test.
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }
    fs::path scratch;
    std::optional<std::string> saved;
};

TEST_F(DataFolderTest, LiesInTheDataHomeNamedAsTheSettingsAre)
{
    EXPECT_EQ(dataFolder(), scratch / "share" / "Kavlo" / "Marvo447447");
    EXPECT_FALSE(fs::exists(dataFolder())) << "asking where it is makes nothing";
}

TEST_F(DataFolderTest, IsMadeWithItsParentsForTheUserAlone)
{
    const std::optional<fs::path> folder = makeDataFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, dataFolder());
    ASSERT_TRUE(fs::is_directory(*folder));
    for (const fs::path& made : {*folder, folder->parent_path(), scratch / "share"})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    // The folder that was there before keeps its permissions.
    EXPECT_NE(fs::status(scratch).permissions() & fs::perms::all, fs::perms::none);

    // Made once; asking again finds it, and what is in it stays.
    std::ofstream(*folder / "kept") << "x";
    EXPECT_EQ(makeDataFolder(), folder);
    EXPECT_TRUE(fs::exists(*folder / "kept"));
}

TEST_F(DataFolderTest, CannotBeMadeUnderAFile)
{
    // A plain file stands where the data home should be, so no folder can be made below it,
    // whatever rights the user has.
    std::ofstream(scratch / "share") << "not a folder";
    EXPECT_EQ(makeDataFolder(), std::nullopt);
    EXPECT_EQ(dataFile("scores"), std::nullopt);
}

TEST_F(DataFolderTest, FilesAreTakenByPlainNameOnly)
{
    const std::optional<fs::path> scores = dataFile("scores.txt");
    ASSERT_TRUE(scores);
    EXPECT_EQ(*scores, dataFolder() / "scores.txt");
    EXPECT_TRUE(fs::is_directory(dataFolder())) << "the folder is made for the file";

    // The last name is built with its length of 3, since a plain literal would end at the null
    // character and arrive as the harmless name "a".
    for (const std::string& name : std::initializer_list<std::string>{"", ".", "..", "../settings.conf", "sub/file",
                                                                      "/etc/passwd", std::string("a\0b", 3)})
        EXPECT_EQ(dataFile(name), std::nullopt) << "name \"" << name << "\"";
}

} // namespace
} // namespace vk
