// SPDX-License-Identifier: GPL-3.0-or-later
// The strict reading of containers that the tools report damage with.

#include "core/graphics/PackedImageInspector.h"
#include "core/graphics/PackedImageWriter.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The first frame is all 236, the transparent value, and packs into one run: 13 header bytes + 3 =
// 16. The second has four different values and packs as 13 + 4 literal bytes. After the two-byte
// frame count the records therefore start at 2 and 18, and the container ends at 35.
const std::vector<FramePixels> twoFrames = {{3, 2, Bytes(6, 236)}, {2, 2, {1, 2, 3, 4}}};

TEST(Inspector, ReportsFramesOfAWholeContainer)
{
    const Bytes bytes = packContainer(twoFrames);
    const ContainerReport report = inspectContainer(bytes);
    ASSERT_FALSE(report.damage);
    ASSERT_EQ(report.frames.size(), 2u);
    EXPECT_EQ(report.frames[0].offset, 2u);
    EXPECT_EQ(report.frames[1].offset, 2u + report.frames[0].packedBytes);
    EXPECT_EQ(report.frames[1].escape, 0);
    EXPECT_TRUE(report.frames[0].frame->hasTransparent);
    // With no opaque pixel in the frame, the left edge of its box comes out at the frame's width,
    // 3, and not at 0.
    EXPECT_EQ(report.frames[0].frame->boxLeft, 3.0f);
    EXPECT_EQ(report.trailingBytes, 0u);
}

TEST(Inspector, TrailingBytesAreCountedNotRead)
{
    Bytes bytes = packContainer(twoFrames);
    // These letters begin like a record's tag, but the frame count of 2 is already met, so no
    // third record is tried.
    bytes.insert(bytes.end(), {'q', 'm', 'x'});
    const ContainerReport report = inspectContainer(bytes);
    EXPECT_FALSE(report.damage);
    EXPECT_EQ(report.trailingBytes, 3u);
}

TEST(Inspector, RunThatOverfillsIsCutAndFlagged)
{
    Bytes bytes = packContainer({{FramePixels{2, 2, Bytes(4, 5)}}});
    bytes.back() = 200; // the one run of 4 becomes a run of 200
    const ContainerReport report = inspectContainer(bytes);
    ASSERT_FALSE(report.damage);
    EXPECT_TRUE(report.frames[0].runCut);
    EXPECT_EQ(report.frames[0].frame->pixelCount, 4);
}

TEST(Inspector, LocatesDamage)
{
    const Bytes good = packContainer(twoFrames);
    const std::uint32_t second = static_cast<std::uint32_t>(packRecord(twoFrames[0]).size()) + 2;
    Bytes badTag = good;
    badTag[second + 3] = '?';
    Bytes moreFrames = good;
    moreFrames[1] = 3;
    Bytes hugeClaim = good;
    // This is the high byte of a big-endian width: 2 becomes 0xFF02, so the frame claims 65282 x 2
    // = 130564 pixels from four bytes of pixel data.
    hugeClaim[second + 8] = 0xFF; // width of the second frame
    struct Case {
        const char* what;
        Bytes bytes;
        std::int32_t frame;
        std::uint32_t offset;
        std::size_t framesBefore;
    };
    // Frame -1 stands for damage in the frame count, before any record. A bad or short header is
    // located at its record's start (18), but missing pixels at the point where the data ends
    // (34).
    const Case cases[] = {
        {"empty file", {}, -1, 0, 0},
        {"frame count cut short", {0}, -1, 0, 0},
        {"bad tag", badTag, 1, second, 1},
        {"more frames claimed than present", moreFrames, 2, static_cast<std::uint32_t>(good.size()), 2},
        {"record header cut short", Bytes(good.begin(), good.begin() + second + 9), 1, second, 1},
        {"pixels cut short", Bytes(good.begin(), good.end() - 1), 1, static_cast<std::uint32_t>(good.size() - 1), 1},
        {"more pixels than the bytes could produce", hugeClaim, 1, second, 1},
    };
    for (const Case& c : cases) {
        const ContainerReport report = inspectContainer(c.bytes);
        ASSERT_TRUE(report.damage) << c.what;
        EXPECT_EQ(report.damage->frameIndex, c.frame) << c.what;
        EXPECT_EQ(report.damage->offset, c.offset) << c.what;
        EXPECT_FALSE(report.damage->message.empty()) << c.what;
        EXPECT_EQ(report.frames.size(), c.framesBefore) << c.what;
    }
}

TEST(Inspector, RefusesAFrameOfMorePixelsThanAFrameCanHold)
{
    // 65535 x 32769 is past the int32 pixel count of a frame, and the runs
    // that follow could produce that many, so only the count itself can
    // refuse it.
    Bytes bytes = {0, 1, 'q', 'm', 'x', '/', 'r', 'l', 'e', 0, 0xFF, 0xFF, 0x80, 0x01, 1};
    // 8421633 runs of 255 give 2147516415 pixels, exactly 65535 x 32769 and 32768 more than an
    // int32 holds.
    for (int k = 0; k < 8421633; ++k)
        bytes.insert(bytes.end(), {1, 0, 255});
    const ContainerReport report = inspectContainer(bytes);
    ASSERT_TRUE(report.damage);
    EXPECT_EQ(report.damage->frameIndex, 0);
    EXPECT_EQ(report.damage->offset, 2u);
    EXPECT_TRUE(report.frames.empty());
}

} // namespace
} // namespace vk
