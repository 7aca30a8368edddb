// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/OutputFile.h"

#include "core/files/testing/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace vk {
namespace {

namespace fs = std::filesystem;

// Runs OutputFile and writeWholeFile against a real folder and checks what is left on disk: the
// target's bytes and permissions, the links, and the number of entries. SetUp gives each test an
// empty folder and TearDown removes it. Because temporary files are made beside the target, the
// entry count is what reveals one left behind. Failing writes come from a process size limit or
// from /dev/full, so the real error paths run.
class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep tests that run at the same time apart; a shared
        // folder would upset the entry counts.
        folder = fs::temp_directory_path() /
            ("vk-output-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run whose process id comes round again may have left its folder, and the counts
        // must start from zero.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened reads as an empty string, so comparing with non-empty text
        // also proves that the file exists.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void put(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
    // Everything in the folder: a leftover temporary file shows here.
    std::size_t entries() const
    {
        // Counts one level only: a link is one entry, and files inside a subfolder are not seen.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    static bool writeWhole(const fs::path& path, const std::string& text, std::string& error)
    {
        return writeWholeFile(path.string(), text, error);
    }

    fs::path folder;
};

TEST_F(OutputFileTest, ANewFileAppearsOnlyOnCommitWithTheUsualPermissions)
{
    const fs::path target = folder / "out.txt";
    std::string error;
    OutputFile out;
    ASSERT_TRUE(out.open(target.string(), error)) << error;
    ASSERT_TRUE(out.write("hello"));
    EXPECT_FALSE(fs::exists(target));
    ASSERT_TRUE(out.commit(error)) << error;
    EXPECT_EQ(contents(target), "hello");
    EXPECT_EQ(entries(), 1u);

    // The mask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // With a mask of 022 this expects 0644. A temporary file created as 0600, as mkstemp does, and
    // renamed unchanged would fail here.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(OutputFileTest, AReplacedFileKeepsItsPermissionsAndItsLinksStay)
{
    const fs::path real = folder / "real.txt";
    const fs::path link = folder / "link.txt";
    put(real, "old");
    // This is 0640, which differs from the 0644 a new file gets under the common mask 022, so kept
    // permissions can be told from default ones.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(real.filename(), link);

    std::string error;
    ASSERT_TRUE(writeWhole(link, "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contents(real), "new");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(), 2u);
}

// A link whose target does not exist yet: the file appears where it points,
// in a folder of its own or beside the link, through links of links.
TEST_F(OutputFileTest, ADanglingLinkIsWrittenThrough)
{
    fs::create_directories(folder / "elsewhere");
    // The order matters: "chain" points at the link that the "relative" case created.
    const struct {
        const char* name;
        fs::path pointsTo;
        fs::path appears;
    } cases[] = {
        {"relative", "elsewhere/dump.json", folder / "elsewhere/dump.json"},
        {"absolute", folder / "elsewhere/abs.json", folder / "elsewhere/abs.json"},
        {"beside", "beside.json", folder / "beside.json"},
        {"chain", "relative", folder / "elsewhere/dump.json"},
    };
    for (const auto& c : cases) {
        const fs::path link = folder / c.name;
        fs::create_symlink(c.pointsTo, link);
        // The first case has already written dump.json; removing it makes the chain dangle again.
        fs::remove(c.appears);
        std::string error;
        ASSERT_TRUE(writeWhole(link, c.name, error)) << c.name << ": " << error;
        EXPECT_TRUE(fs::is_symlink(link)) << c.name;
        EXPECT_EQ(contents(c.appears), c.name) << c.name;
        EXPECT_EQ(contents(link), c.name) << c.name;
    }
    // A link into a folder that is not there is refused, and stays a link.
    const fs::path nowhere = folder / "nowhere";
    fs::create_symlink("missing-folder/x.json", nowhere);
    std::string error;
    EXPECT_FALSE(writeWhole(nowhere, "x", error));
    EXPECT_TRUE(fs::is_symlink(nowhere));
    // A loop of links cannot be followed to its end.
    fs::create_symlink("loop-b", folder / "loop-a");
    fs::create_symlink("loop-a", folder / "loop-b");
    EXPECT_FALSE(writeWhole(folder / "loop-a", "x", error));
    EXPECT_TRUE(fs::is_symlink(folder / "loop-a"));
}

TEST_F(OutputFileTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    const fs::path target = folder / "trace.json";
    put(target, "the earlier run");
    std::string error;
    {
        // Declared before the output, so the limit still holds while the output is destroyed, and
        // is lifted before the checks below.
        const testing::FileSizeLimit fullDisk(64);
        OutputFile out;
        ASSERT_TRUE(out.open(target.string(), error)) << error;
        // The result is not checked: buffered bytes may fail only when they are flushed, and
        // commit must report the failure either way.
        out.write(std::string(10000, 'x'));
        EXPECT_FALSE(out.commit(error));
    }
    EXPECT_NE(error.find("could not be written"), std::string::npos) << error;
    EXPECT_EQ(contents(target), "the earlier run");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(OutputFileTest, AnOutputThatIsNeverCommittedLeavesNothing)
{
    const fs::path target = folder / "dump.json";
    {
        std::string error;
        OutputFile out;
        ASSERT_TRUE(out.open(target.string(), error));
        out.write("half");
    }
    EXPECT_EQ(entries(), 0u);
}

TEST_F(OutputFileTest, ADeviceIsWrittenInPlaceAndNeverRemoved)
{
    // Through a link of our own, so that a fault removes the link and not
    // the machine's device node.
    const fs::path full = folder / "full";
    const fs::path null = folder / "null";
    fs::create_symlink("/dev/full", full);
    fs::create_symlink("/dev/null", null);

    std::string error;
    // /dev/full fails writes with ENOSPC, whose message is looked for below.
    EXPECT_FALSE(writeWhole(full, std::string(100000, 'x'), error));
    EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_symlink(full));
    // This test follows the link, so it shows that the device node itself is still there.
    EXPECT_TRUE(fs::is_character_file(full));

    EXPECT_TRUE(writeWhole(null, "gone", error)) << error;
    EXPECT_TRUE(fs::is_character_file(null));
    EXPECT_EQ(entries(), 2u);
}

TEST_F(OutputFileTest, TargetsThatCannotBeWrittenAreRefused)
{
    std::string error;
    OutputFile out;
    // One object takes all three refusals in turn, so a failed open must not stop the next from
    // being judged on its own path.
    EXPECT_FALSE(out.open(folder.string(), error));
    EXPECT_EQ(error, "is a folder");
    EXPECT_FALSE(out.open((folder / "no-such-folder" / "x").string(), error));
    EXPECT_NE(error.find("cannot be created"), std::string::npos);
    EXPECT_FALSE(out.open("", error));
    EXPECT_EQ(entries(), 0u);
}

} // namespace
} // namespace vk
