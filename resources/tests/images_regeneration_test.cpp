// The committed packed images and palette bitmaps are exactly what
// scripts/build-images.sh makes from the sources under assets/: it is run
// into a scratch folder, and every file is compared byte for byte with the
// one under resources/ and with the one the executable embeds.

#include "EmbeddedResources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>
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

std::set<std::string> namesIn(const fs::path& folder, const std::string& extension)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == extension)
            names.insert(entry.path().filename().string());
    return names;
}

class ImageRegeneration : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "vk-images-XXXXXX").string();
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

TEST_F(ImageRegeneration, TheScriptRebuildsTheCommittedFilesExactly)
{
    const fs::path source = VK_SOURCE_DIR;
    const std::string command = "VK_QMX='" VK_QMX_TOOL "' VK_BMP='" VK_BMP_TOOL "' '"
        + (source / "scripts" / "build-images.sh").string() + "' '" + scratch.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    for (const auto& [folder, extension, kind] :
         {std::tuple{"images", ".qmx", ResourceKind::PackedImage}, {"bitmaps", ".bmp", ResourceKind::Bitmap}}) {
        const fs::path committed = source / "resources" / folder;
        const fs::path rebuilt = scratch / folder;
        const std::set<std::string> names = namesIn(committed, extension);
        EXPECT_EQ(namesIn(rebuilt, extension), names) << folder;
        for (const std::string& name : names) {
            const auto made = readFile(rebuilt / name);
            EXPECT_EQ(made, readFile(committed / name)) << name << " differs from its sources: run "
                                                          << "scripts/build-images.sh resources";
            const auto embedded = embeddedResourceSource().find(kind, std::stoi(name));
            ASSERT_TRUE(embedded.has_value()) << name;
            EXPECT_TRUE(std::equal(made.begin(), made.end(), embedded->begin(), embedded->end()))
                << name << " is not what the executable embeds";
        }
    }
}

} // namespace
} // namespace vk
