// SPDX-License-Identifier: GPL-3.0-or-later
// The committed packed images and palette bitmaps are exactly what
// scripts/build-images.sh makes from the sources under assets/: it is run
// into a scratch folder, and every file is compared byte for byte with the
// one under resources/ and with the one the executable embeds.

#include "resources/tests/Regeneration.h"

#include <cstdlib>
#include <string>

namespace vk {
namespace {

class ImageRegeneration : public testing::RegenerationTest {};

TEST_F(ImageRegeneration, TheScriptRebuildsTheCommittedFilesExactly)
{
    const testing::fs::path source = VK_SOURCE_DIR;
    const std::string command = "VK_QMX='" VK_QMX_TOOL "' VK_BMP='" VK_BMP_TOOL "' '" +
        (source / "scripts" / "build-images.sh").string() + "' '" + scratch.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::string rebuild = "scripts/build-images.sh resources";
    expectRebuiltAsCommitted(scratch / "images", source / "resources" / "images", ".qmx", ResourceKind::PackedImage,
                             rebuild);
    expectRebuiltAsCommitted(scratch / "bitmaps", source / "resources" / "bitmaps", ".bmp", ResourceKind::Bitmap,
                             rebuild);
}

} // namespace
} // namespace vk
