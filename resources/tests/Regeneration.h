// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the checks that rebuild the assets share: a scratch folder for the
// rebuild, and byte-for-byte comparisons against the committed and the
// embedded files.

#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdlib.h>
#include <string>
#include <vector>

namespace vk::testing {

namespace fs = std::filesystem;

inline std::vector<std::uint8_t> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of the files in a folder that end with the extension.
inline std::set<std::string> fileNames(const fs::path& folder, const std::string& extension)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == extension)
            names.insert(entry.path().filename().string());
    return names;
}

inline std::string firstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte " +
        std::to_string(mismatch.first - a.begin());
}

// A fixture with an empty scratch folder that is removed afterwards.
class RegenerationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "vk-rebuild-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!scratch.empty())
            fs::remove_all(scratch, ignored);
    }

    // Every file of the kind in the rebuilt folder equals the committed one
    // and the one the executable embeds, and no file is missing or extra.
    void expectRebuiltAsCommitted(const fs::path& rebuilt, const fs::path& committed, const std::string& extension,
                                  ResourceKind kind, const std::string& rebuildCommand)
    {
        const std::set<std::string> names = fileNames(committed, extension);
        EXPECT_EQ(fileNames(rebuilt, extension), names) << committed;
        for (const std::string& name : names) {
            const auto made = readFile(rebuilt / name);
            const auto stored = readFile(committed / name);
            EXPECT_TRUE(made == stored) << name << " differs from its sources (" << firstDifference(made, stored)
                                        << "): run " << rebuildCommand;
            const auto embedded = embeddedResourceSource().find(kind, std::stoi(name));
            ASSERT_TRUE(embedded.has_value()) << name;
            EXPECT_TRUE(std::equal(made.begin(), made.end(), embedded->begin(), embedded->end()))
                << name << " is not what the executable embeds";
        }
    }

    fs::path scratch;
};

} // namespace vk::testing
