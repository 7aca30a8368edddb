#include "sim/Simulation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vk::sim {
namespace {

namespace fs = std::filesystem;

class SimulationRun : public ::testing::Test {
protected:
    fs::path file(const std::string& name) { return dir / name; }

    std::vector<std::string> lines(const fs::path& path)
    {
        std::ifstream in(path);
        std::vector<std::string> all;
        for (std::string line; std::getline(in, line);)
            all.push_back(line);
        return all;
    }

    fs::path dir = fs::temp_directory_path() / ("vk-sim-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(SimulationRun, TracesEveryTickOfAScriptedGame)
{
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
    ASSERT_EQ(trace.size(), 20u) << "through the script's last line";
    EXPECT_NE(trace[0].find("\"tick\":0,\"phase\":0,"), std::string::npos);
    EXPECT_NE(trace[0].find("\"sounds\":[355]"), std::string::npos);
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

} // namespace
} // namespace vk::sim
