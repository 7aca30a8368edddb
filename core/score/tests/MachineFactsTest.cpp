// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/score/MachineFacts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace vk {
namespace {

// A clock that moves one second every `readingsPerSecond` readings.
class SteppingClock final : public SecondsClock {
public:
    SteppingClock(std::int64_t start, int perSecond) : first(start), readingsPerSecond(perSecond) {}
    std::int64_t seconds() override { return first + readings++ / readingsPerSecond; }
    int readings = 0;

private:
    std::int64_t first;
    int readingsPerSecond;
};

TEST(SpeedCount, CountsTheReadingsOfOneSecondAfterTheCountStarts)
{
    // Readings 0..9 show second 100, 10..19 show 101, and so on. The wait
    // ends at the first reading of 102 (reading 20); t1 is read at 21; the
    // count reads 22, 23, ... and stops at the first reading of 104 (40).
    SteppingClock clock(100, 10);
    EXPECT_EQ(speedCount(clock), 19);
    EXPECT_EQ(clock.readings, 41);
}

TEST(SpeedCount, AClockThatMovesOnEveryReadingStillSpansTwoTurns)
{
    SteppingClock clock(100, 1);
    // Every reading is a new second: the wait reads 100, 101, 102; t1 is 103;
    // the count reads 104 and 105, where it stops.
    EXPECT_EQ(speedCount(clock), 2);
}

TEST(ProcessorName, IsOneOfTheTwoTextsSentToday)
{
    const std::string name = processorName();
#if defined(__x86_64__) || defined(__i386__)
    EXPECT_EQ(name, "CPU INTEL PENTIUM");
#else
    EXPECT_EQ(name, "CPU UNKNOWN");
#endif
}

class FileChecksumTest : public ::testing::Test {
protected:
    FileChecksumTest()
    {
        folder = std::filesystem::temp_directory_path() /
            ("vk-checksum-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    ~FileChecksumTest() override { std::filesystem::remove_all(folder); }

    std::string write(const std::vector<unsigned char>& bytes)
    {
        const auto path = folder / "file";
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    std::filesystem::path folder;
};

// The byte-by-byte loop of the game's original form, for comparison.
std::uint32_t byteByByte(const std::vector<unsigned char>& bytes)
{
    std::uint32_t crcRegister = 0;
    for (const unsigned char b : bytes)
        crcRegister = crcTableEntry(static_cast<std::uint8_t>((crcRegister ^ b) & 0xFFu)) ^ (crcRegister >> 8);
    return crcRegister;
}

TEST_F(FileChecksumTest, AnEmptyFileIsZeroWithLengthZero)
{
    EXPECT_EQ(fileChecksum(write({})), (ProgramChecksum{0, 0}));
}

TEST_F(FileChecksumTest, OneByteGivesItsTableEntry)
{
    for (const unsigned b : {0x00u, 0x01u, 0x80u, 0xFFu})
        EXPECT_EQ(fileChecksum(write({static_cast<unsigned char>(b)})),
                  (ProgramChecksum{crcTableEntry(static_cast<std::uint8_t>(b)), 1}))
            << b;
}

TEST_F(FileChecksumTest, TheTableIsTheReflectedCrc32Table)
{
    EXPECT_EQ(crcTableEntry(0), 0u);
    EXPECT_EQ(crcTableEntry(1), 0x77073096u);
    EXPECT_EQ(crcTableEntry(128), 0xEDB88320u);
    EXPECT_EQ(crcTableEntry(255), 0x2D02EF8Du);
}

TEST_F(FileChecksumTest, HasNoInversionsUnlikeTheCommonCrc32)
{
    // The common CRC-32 of "123456789" is 0xCBF43926; this register is the
    // same walk without the inversions.
    const std::string digits = "123456789";
    const std::vector<unsigned char> bytes(digits.begin(), digits.end());
    const ProgramChecksum sum = fileChecksum(write(bytes));
    EXPECT_NE(sum.checksum, 0xCBF43926u);
    EXPECT_EQ(~continueChecksum(0xFFFFFFFFu, bytes.data(), bytes.size()), 0xCBF43926u);
    EXPECT_EQ(sum.checksum, byteByByte(bytes));
    EXPECT_EQ(sum.length, 9u);
}

TEST_F(FileChecksumTest, AFileOfManyBlocksMatchesTheByteByByteLoop)
{
    // Larger than one read block and not a multiple of it.
    std::vector<unsigned char> bytes(3 * 256 * 1024 + 17);
    std::mt19937 random(7);
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(random());
    const ProgramChecksum sum = fileChecksum(write(bytes));
    EXPECT_EQ(sum.checksum, byteByByte(bytes));
    EXPECT_EQ(sum.length, bytes.size());
}

TEST_F(FileChecksumTest, EveryShortLengthMatchesTheByteByByteLoop)
{
    // Eight bytes are taken a step: the lengths around a step's end.
    std::vector<unsigned char> bytes;
    for (unsigned n = 0; n < 20; ++n) {
        EXPECT_EQ(fileChecksum(write(bytes)), (ProgramChecksum{byteByByte(bytes), n})) << n;
        bytes.push_back(static_cast<unsigned char>(0xA5u ^ (n * 37u)));
    }
}

TEST_F(FileChecksumTest, AFileThatCannotBeReadIsZeroWithLengthZero)
{
    EXPECT_EQ(fileChecksum((folder / "missing").string()), (ProgramChecksum{0, 0}));
    EXPECT_EQ(fileChecksum(folder.string()), (ProgramChecksum{0, 0}));
    EXPECT_EQ(fileChecksum(""), (ProgramChecksum{0, 0}));
}

TEST(ProgramChecksum, ReadsTheRunningProgramsOwnFile)
{
    const ProgramChecksum sum = programChecksum();
    const auto size = std::filesystem::file_size(std::filesystem::read_symlink("/proc/self/exe"));
    EXPECT_EQ(sum.length, static_cast<std::uint32_t>(size));
    EXPECT_NE(sum.checksum, 0u);
}

} // namespace
} // namespace vk
