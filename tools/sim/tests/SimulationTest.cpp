// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/sim/Simulation.h"

#include "core/files/testing/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace vk::sim {
namespace {

namespace fs = std::filesystem;

// Runs whole simulations and judges them by what a user would see: the exit status, the error text
// and the files on disk. The fixture makes a scratch directory before each test and removes it
// afterwards, and the tests read the outputs back from there line by line. Successful runs are
// checked by fragments of their JSON lines or by comparing two traces. Failing runs must return 2
// with a telling message, and several tests then check which files exist and what they still hold.
class SimulationRun : public ::testing::Test {
protected:
    fs::path file(const std::string& name) { return dir / name; }

    // A file that cannot be opened gives an empty list, so a missing output shows up as a wrong
    // line count or content.
    std::vector<std::string> lines(const fs::path& path)
    {
        std::ifstream in(path);
        std::vector<std::string> all;
        for (std::string line; std::getline(in, line);)
            all.push_back(line);
        return all;
    }

    // The process id keeps test processes that run at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("vk-sim-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(SimulationRun, TracesEveryTickOfAScriptedGame)
{
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the run opens it.
    std::ofstream(file("in.txt")) << "2 F\n3 -\n4 D\n19 -\n";
    SimOptions options;
    options.seed = 7;
    options.inputPath = file("in.txt").string();
    options.tracePath = file("trace.jsonl").string();
    options.dumpPath = file("dump.json").string();
    options.framePath = file("frame.png").string();
    std::ostringstream errors;
    ASSERT_EQ(runSimulation(options, errors), 0) << errors.str();

    const auto trace = lines(file("trace.jsonl"));
    // No tick count is set, so the script decides the length: its last line is for tick 19, and
    // ticks 0 to 19 make 20 lines.
    ASSERT_EQ(trace.size(), 20u) << "through the script's last line";
    EXPECT_NE(trace[0].find("\"tick\":0,\"phase\":0,"), std::string::npos);
    EXPECT_NE(trace[0].find("\"sounds\":[355]"), std::string::npos);
    // F is pressed at tick 2, and by tick 3 the game has just entered phase 2.
    EXPECT_NE(trace[3].find("\"phase\":2,\"ticksInPhase\":0,"), std::string::npos);
    // Seed 7 chooses the strong character: down from tick 4, 3 pixels a tick.
    EXPECT_NE(trace[18].find("\"character\":0,"), std::string::npos);
    EXPECT_NE(trace[18].find("\"player\":{\"x\":16,\"y\":61,\"facing\":1,\"walking\":true,"), std::string::npos)
        << trace[18];
    const auto dump = lines(file("dump.json"));
    ASSERT_EQ(dump.size(), 1u);
    EXPECT_NE(dump[0].find("\"tick\":19,"), std::string::npos);
    EXPECT_NE(dump[0].find("\"board\":[["), std::string::npos);
    EXPECT_NE(dump[0].find("\"damage\":[[0,0,0,0,0,0,0,0,0,0],"), std::string::npos);
    EXPECT_GT(fs::file_size(file("frame.png")), 100u);
}

TEST_F(SimulationRun, ASeedReplaysTheSameGame)
{
    SimOptions options;
    options.seed = 123;
    options.randomBot = true;
    options.botSeed = 5;
    options.ticks = 400;
    std::ostringstream errors;
    // The same options serve both runs and only the trace path changes, so a difference between
    // the traces can only come from the simulation itself.
    options.tracePath = file("a.jsonl").string();
    ASSERT_EQ(runSimulation(options, errors), 0);
    options.tracePath = file("b.jsonl").string();
    ASSERT_EQ(runSimulation(options, errors), 0);
    EXPECT_EQ(lines(file("a.jsonl")), lines(file("b.jsonl")));
}

TEST_F(SimulationRun, UnusableFilesEndWithStatusTwo)
{
    struct Case {
        std::string input;
        std::string trace;
        const char* message;
    };
    // X is not a key the script format knows, so the parser has to name the line it stands on.
    std::ofstream(file("bad.txt")) << "1 X\n";
    const Case cases[] = {
        {file("missing.txt").string(), "", "cannot read input file"},
        {file("bad.txt").string(), "", "line 1: bad keys"},
        {"", (dir / "no-such-dir" / "t.jsonl").string(), "cannot write trace file"},
    };
    for (const Case& c : cases) {
        SimOptions options;
        options.inputPath = c.input;
        options.tracePath = c.trace;
        options.ticks = 2;
        std::ostringstream errors;
        EXPECT_EQ(runSimulation(options, errors), 2);
        EXPECT_NE(errors.str().find(c.message), std::string::npos) << errors.str();
    }
}

// Scripts that once ran nothing (a last tick whose successor wraps to 0) or
// ran for some 30 hours without a word.
TEST_F(SimulationRun, ScriptsBeyondTheTickLimitAreRefused)
{
    for (const char* name : {"last-tick-wraps.txt", "far-tick.txt"}) {
        SimOptions options;
        options.inputPath = std::string(VK_SIM_TEST_DATA) + "/" + name;
        options.tracePath = file("trace.jsonl").string();
        options.dumpPath = file("dump.json").string();
        std::ostringstream errors;
        EXPECT_EQ(runSimulation(options, errors), 2) << name;
        EXPECT_NE(errors.str().find("is beyond the last tick a run can reach"), std::string::npos) << errors.str();
        // The refusal must come before any output appears: not even an empty trace or dump may be
        // left.
        EXPECT_FALSE(fs::exists(file("trace.jsonl")));
        EXPECT_FALSE(fs::exists(file("dump.json")));
    }
}

// On a full disk the trace and the dump once stayed behind, partial or empty.
TEST_F(SimulationRun, OutputsThatCannotBeWrittenWholeLeaveTheEarlierOnes)
{
    // Known contents are put in place first, so that the end of the test can tell an untouched
    // file from a replaced or truncated one.
    std::ofstream(file("trace.jsonl")) << "earlier trace\n";
    std::ofstream(file("dump.json")) << "earlier dump\n";
    std::ofstream(file("frame.png")) << "earlier frame\n";
    const struct {
        const char* option;
        const char* message;
    } cases[] = {
        {"trace", "cannot write trace file"},
        {"dump", "cannot write dump file"},
        {"frame", "frame.png: could not be written"},
    };
    for (const auto& c : cases) {
        SimOptions options;
        options.ticks = 60;
        // The conditional yields the chosen path member itself, so it can be assigned to. Each
        // pass thus asks for one output, and its failure cannot be hidden by another's.
        const std::string option = c.option;
        (option == "trace"      ? options.tracePath
             : option == "dump" ? options.dumpPath
                                : options.framePath) = file(option == "trace"      ? "trace.jsonl"
                                                                : option == "dump" ? "dump.json"
                                                                                   : "frame.png")
                                                           .string();
        std::ostringstream errors;
        {
            // The guard lives only in this inner block, around the run. A run of 60 ticks has to
            // produce more than the limit in each kind of output, or the write would succeed.
            const vk::testing::FileSizeLimit fullDisk(100);
            EXPECT_EQ(runSimulation(options, errors), 2) << c.option;
        }
        EXPECT_NE(errors.str().find(c.message), std::string::npos) << errors.str();
    }
    EXPECT_EQ(lines(file("trace.jsonl")), std::vector<std::string>{"earlier trace"});
    EXPECT_EQ(lines(file("dump.json")), std::vector<std::string>{"earlier dump"});
    EXPECT_EQ(lines(file("frame.png")), std::vector<std::string>{"earlier frame"});
    // Exactly the three earlier files remain; a temporary file left behind by a failed write would
    // raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
}

// Run as root, a failed frame write once deleted the device node it was
// given. The device is reached through a link of the test's own, so that a
// fault removes the link, not the machine's /dev/full.
TEST_F(SimulationRun, AFrameForADeviceIsWrittenToItAndNothingIsRemoved)
{
    // On Linux, /dev/full can be opened for writing, but writes to it fail as on a full disk.
    fs::create_symlink("/dev/full", file("full"));
    SimOptions options;
    options.ticks = 5;
    options.framePath = file("full").string();
    std::ostringstream errors;
    EXPECT_EQ(runSimulation(options, errors), 2);
    EXPECT_NE(errors.str().find("No space left on device"), std::string::npos) << errors.str();
    // is_symlink looks at the link itself, while is_character_file follows it, so the two checks
    // cover the link and the device behind it.
    EXPECT_TRUE(fs::is_symlink(file("full")));
    EXPECT_TRUE(fs::is_character_file(file("full")));
}

} // namespace
} // namespace vk::sim
