// The committed waves are exactly what scripts/build-sounds.sh makes from
// their descriptions: it is run into a scratch folder and every wave is
// compared byte for byte with the one in resources/waves and with the one
// the executable embeds.

#include "EmbeddedResources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace vk {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> waveNames(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".wav")
            names.insert(entry.path().filename().string());
    return names;
}

std::string firstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte "
        + std::to_string(i);
}

class SoundRegeneration : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "vk-sounds-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!scratch.empty())
            fs::remove_all(scratch, ignored);
    }
    fs::path scratch;
};

TEST_F(SoundRegeneration, CommittedWavesAreWhatTheScriptMakes)
{
    const fs::path root = VK_SOURCE_DIR;
    const std::string command = "bash '" + (root / "scripts/build-sounds.sh").string() + "' '" + scratch.string()
        + "' > '" + (scratch / "log.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const auto log = readFile(scratch / "log.txt");
    ASSERT_EQ(status, 0) << std::string(log.begin(), log.end());

    const fs::path built = scratch / "waves";
    const fs::path committed = root / "resources/waves";
    ASSERT_EQ(waveNames(built), waveNames(committed));
    for (const std::string& name : waveNames(built)) {
        const auto fresh = readFile(built / name);
        const auto stored = readFile(committed / name);
        EXPECT_TRUE(fresh == stored) << name << " differs from the rebuild (" << firstDifference(fresh, stored)
                                     << "): run scripts/build-sounds.sh resources";
        const auto embedded = embeddedResourceSource().find(ResourceKind::Wave, std::stoi(name));
        ASSERT_TRUE(embedded) << name;
        EXPECT_TRUE(std::equal(embedded->begin(), embedded->end(), fresh.begin(), fresh.end()))
            << name << " as embedded differs from the rebuild";
    }
}

} // namespace
} // namespace vk
