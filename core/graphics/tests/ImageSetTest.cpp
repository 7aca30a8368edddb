// SPDX-License-Identifier: GPL-3.0-or-later
// Frames and image sets: loading, damaged containers, boxes and selection.

#include "core/graphics/ImageSet.h"

#include "core/graphics/PackedImageWriter.h"
#include "core/graphics/Surface.h"
#include "core/graphics/testing/MemoryResourceSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace vk {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Every pixel gets the same value, so passing transparentIndex gives a frame in which nothing
// shows.
FramePixels solid(std::uint16_t w, std::uint16_t h, std::uint8_t value)
{
    // The width is widened before multiplying: two 16-bit sides multiplied as int could overflow.
    return {w, h, Bytes(std::size_t{w} * h, value)};
}

Bytes container(const std::vector<FramePixels>& frames) { return packContainer(frames); }

// The expected edges are inclusive pixel positions, so an opaque frame 32 wide ends at 31, not 32.
struct BoxCase {
    const char* what;
    FramePixels frame;
    float left, top, right, bottom;
};

TEST(Frame, ComputeBox)
{
    FramePixels onePixel = solid(32, 32, transparentIndex);
    onePixel.pixels[7 * 32 + 5] = 12;
    // Each side of the box comes from one of two pixels: (4, 1) gives the top and right, (1, 3)
    // the left and bottom. Both have index 0, which must count as visible: only transparentIndex
    // does not.
    FramePixels corners = solid(6, 4, transparentIndex);
    corners.pixels[1 * 6 + 4] = 0; // right-most column, second row
    corners.pixels[3 * 6 + 1] = 0; // bottom row, second column
    // With no visible pixel the box is inverted: left and top equal the frame's size and right and
    // bottom are -1, so left > right tells it from a real box.
    const BoxCase cases[] = {
        {"opaque", solid(32, 32, 3), 0, 0, 31, 31},
        {"fully transparent", solid(32, 32, transparentIndex), 32, 32, -1, -1},
        {"one visible pixel", onePixel, 5, 7, 5, 7},
        {"sides from different pixels", corners, 1, 1, 4, 3},
    };
    for (const BoxCase& c : cases) {
        Frame frame;
        // Nothing else is called before the edges are read, so assignPixels alone must leave the
        // box up to date.
        frame.assignPixels(c.frame.width, c.frame.height, c.frame.pixels.data());
        EXPECT_EQ(frame.boxLeft, c.left) << c.what;
        EXPECT_EQ(frame.boxTop, c.top) << c.what;
        EXPECT_EQ(frame.boxRight, c.right) << c.what;
        EXPECT_EQ(frame.boxBottom, c.bottom) << c.what;
    }
}

TEST(Frame, DefaultIsAnOpaque16By16)
{
    const Frame frame;
    EXPECT_EQ(frame.width, 16);
    EXPECT_EQ(frame.height, 16);
    EXPECT_EQ(frame.frameWidth, 16);
    EXPECT_EQ(frame.byteSize, 256);
    EXPECT_TRUE(frame.ownsPixels);
    EXPECT_FALSE(frame.hasTransparent);
    EXPECT_EQ(frame.boxRight, 15.0f);
    EXPECT_EQ(frame.boxBottom, 15.0f);
}

TEST(Frame, HotSpotIsTheCentre)
{
    // The odd width shows that the centre keeps its half pixel: 27 / 2 is 13.5, not 13.
    Frame frame;
    frame.resize(27, 30);
    EXPECT_FLOAT_EQ(frame.hotSpotX, 13.5f);
    EXPECT_FLOAT_EQ(frame.hotSpotY, 15.0f);
}

class ImageSetLoad : public testing::Test {
protected:
    void install(int id, Bytes bytes) { source.add(ResourceKind::PackedImage, id, std::move(bytes)); }

    MemoryResourceSource source;
    ImageSet set;
};

TEST_F(ImageSetLoad, ReadsEveryFrameAndSelectsTheLast)
{
    // The three widths differ, so a current width of 27 can only mean the last frame.
    install(246, container({solid(16, 18, 1), solid(12, 24, transparentIndex), solid(27, 30, 9)}));
    ASSERT_TRUE(set.load(source, 246));
    ASSERT_EQ(set.frameCount(), 3);
    EXPECT_EQ(set.currentIndex, 2);
    ASSERT_NE(set.currentFrame, nullptr);
    EXPECT_EQ(set.currentFrame->width, 27);
    EXPECT_TRUE(set.frameAt(1)->hasTransparent);
    EXPECT_FALSE(set.frameAt(0)->hasTransparent);
}

TEST_F(ImageSetLoad, EmptyContainerLoadsAsAnEmptySet)
{
    // Two zero bytes are a complete container that claims no frames, which is a successful load,
    // unlike the resource without any bytes in FailedOpenKeepsTheOldFrames.
    install(246, {0, 0});
    ASSERT_TRUE(set.load(source, 246));
    EXPECT_EQ(set.frameCount(), 0);
    EXPECT_EQ(set.currentFrame, nullptr);
}

TEST_F(ImageSetLoad, ReloadReplacesTheFrames)
{
    install(246, container({solid(2, 2, 1), solid(3, 3, 1)}));
    ASSERT_TRUE(set.load(source, 246));
    // If the second load appended instead of replacing, the count would be 4.
    ASSERT_TRUE(set.load(source, 246));
    EXPECT_EQ(set.frameCount(), 2);
}

TEST_F(ImageSetLoad, FailedOpenKeepsTheOldFrames)
{
    install(246, container({solid(2, 2, 1)}));
    ASSERT_TRUE(set.load(source, 246));
    EXPECT_FALSE(set.load(source, 999));
    EXPECT_FALSE(set.load(std::string("/nonexistent/file.qmx")));
    EXPECT_FALSE(set.load(std::filesystem::temp_directory_path().string())) << "a folder";
    // Here the source does find the resource, with a size of 0, so this load fails on another path
    // than the missing id 999.
    install(250, {});
    EXPECT_FALSE(set.load(source, 250)) << "an empty resource";
    EXPECT_EQ(set.frameCount(), 1);
    EXPECT_NE(set.currentFrame, nullptr);
}

// The game's load never reports damage: from the first bad record on, the
// set holds default frames, and it always holds as many as were claimed.
TEST_F(ImageSetLoad, DamagedContainersArePaddedWithDefaultFrames)
{
    const Bytes good = container({solid(4, 4, 3), solid(5, 5, 3)});
    Bytes badTag = good;
    badTag[2 + 4] = 'X'; // first record's tag
    // The second record follows the two count bytes and the whole first record, so packing the
    // same first frame again gives its offset.
    const std::size_t secondRecord = packRecord(solid(4, 4, 3)).size() + 2;
    Bytes secondBadTag = good;
    secondBadTag[secondRecord] = 'X';
    Bytes cutInPixels(good.begin(), good.end() - 1);
    // Ten bytes of the second record remain, too few for its header.
    Bytes cutInHeader(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(secondRecord) + 10);
    Bytes tooManyFrames = good;
    // The count is stored high byte first, so changing the second byte raises the claim from 2
    // frames to 5.
    tooManyFrames[1] = 5;
    Bytes hugeFrame = {0, 1};
    // The sides claim 65535 x 65535 pixels, yet by the token rules the last four bytes are the
    // escape byte 0 and one run of value 1, which yields 255 pixels at most.
    const Bytes hugeRecord = {'q', 'm', 'x', '/', 'r', 'l', 'e', 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1, 255};
    hugeFrame.insert(hugeFrame.end(), hugeRecord.begin(), hugeRecord.end());

    struct Case {
        const char* what;
        Bytes bytes;
        // The frames claimed, then how many intact ones lead them.
        int frames;
        int goodFrames;
    };
    const Case cases[] = {
        {"bad first tag", badTag, 2, 0},
        {"bad second tag", secondBadTag, 2, 1},
        {"ends inside the pixels", cutInPixels, 2, 1},
        {"ends inside a record header", cutInHeader, 2, 1},
        {"claims more frames than it holds", tooManyFrames, 5, 2},
        {"claims more pixels than its bytes could produce", hugeFrame, 1, 0},
        {"only one byte", {7}, 0, 0},
    };
    for (const Case& c : cases) {
        // An exact-size copy, so that the sanitizers catch any read past it.
        install(300, c.bytes);
        ASSERT_TRUE(set.load(source, 300)) << c.what;
        ASSERT_EQ(set.frameCount(), c.frames) << c.what;
        for (int k = 0; k < c.frames; ++k) {
            const Frame& frame = *set.frameAt(k);
            // The good frames are 4 x 4 and 5 x 5, so neither can pass for a default one.
            const bool isDefault =
                frame.width == 16 && frame.height == 16 && !frame.hasTransparent && frame.boxRight == 15.0f;
            // Comparing for equality checks both directions: frames before goodFrames must be
            // real, and those from it on must be default, including a record that was partly
            // readable.
            EXPECT_EQ(isDefault, k >= c.goodFrames) << c.what << ", frame " << k;
        }
    }
}

TEST(ImageSet, SelectWrapsToFrameZero)
{
    ImageSet set;
    EXPECT_EQ(set.frameAt(2), nullptr);
    EXPECT_EQ(set.currentIndex, 0);
    for (int k = 0; k < 10; ++k)
        set.add(std::make_unique<Frame>());
    struct Case {
        std::int32_t asked;
        std::int32_t chosen;
    };
    // The large values expect the index to be cut to its low 16 bits: 65540 selects 4 and -65534
    // selects 2. What then lies outside 0 to 9, such as 10 or -1, selects 0.
    const Case cases[] = {{3, 3}, {9, 9}, {10, 0}, {-1, 0}, {65536 + 4, 4}, {-65536 + 2, 2}};
    for (const Case& c : cases) {
        // No case expects 5, so a select that did nothing would be caught.
        set.select(5);
        set.select(c.asked);
        EXPECT_EQ(set.currentIndex, c.chosen) << c.asked;
        EXPECT_EQ(set.currentFrame, set.frameAt(c.chosen));
    }
}

TEST(ImageSet, DrawsTheCurrentFrameIntoTheTarget)
{
    std::vector<std::uint8_t> memory(8 * 8, 0);
    // No recorder is set, so blits reach the memory at once.
    struct TestSurface : Surface {
        explicit TestSurface(std::uint8_t* block)
        {
            pixels = block;
            width = height = 8;
            pixelCount = byteSize = 64;
        }
    } surface(memory.data());

    ImageSet set;
    set.draw(surface, 0, 0); // an empty set draws nothing
    auto frame = std::make_unique<Frame>();
    const Bytes two = {5, 5, 5, 5};
    frame->assignPixels(2, 2, two.data());
    // A default frame takes index 0, so drawing the 2 x 2 one depends on the index passed to
    // drawFrame.
    set.add(std::make_unique<Frame>());
    set.add(std::move(frame));
    set.drawFrame(surface, 3, 4, 1);

    // Pixel (x, y) lies at y * 8 + x; these two are the top-left and bottom-right corners of the
    // drawn square.
    EXPECT_EQ(memory[4 * 8 + 3], 5);
    EXPECT_EQ(memory[5 * 8 + 4], 5);
    // The memory began as zeros, so exactly four fives means that the frame landed whole and only
    // once.
    EXPECT_EQ(std::count(memory.begin(), memory.end(), 5), 4);
}

} // namespace
} // namespace vk
