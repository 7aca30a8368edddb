// SPDX-License-Identifier: GPL-3.0-or-later
// The committed waves are exactly what scripts/build-sounds.sh makes from
// their descriptions: it is run into a scratch folder and every wave is
// compared byte for byte with the one in resources/waves and with the one
// the executable embeds.

#include "resources/tests/Regeneration.h"

#include <cstdlib>
#include <string>

namespace vk {
namespace {

class SoundRegeneration : public testing::RegenerationTest {};

TEST_F(SoundRegeneration, CommittedWavesAreWhatTheScriptMakes)
{
    const testing::fs::path root = VK_SOURCE_DIR;
    const std::string command = "VK_SYNTH='" VK_SYNTH_TOOL "' bash '" + (root / "scripts/build-sounds.sh").string() +
        "' '" + scratch.string() + "' > '" + (scratch / "log.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const auto log = testing::readFile(scratch / "log.txt");
    ASSERT_EQ(status, 0) << std::string(log.begin(), log.end());

    expectRebuiltAsCommitted(scratch / "waves", root / "resources" / "waves", ".wav", ResourceKind::Wave,
                             "scripts/build-sounds.sh resources");
}

} // namespace
} // namespace vk
