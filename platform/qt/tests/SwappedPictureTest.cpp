// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/SwappedPicture.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vk {
namespace {

// Two buffers and the window they are shown in. It fails the test when a
// buffer is written while the window system may still read it, that is
// while it is the one on the screen.
class FakeSink final : public PictureSink {
public:
    bool resize(int w, int h) override
    {
        factor = 1;
        return allocate(w, h);
    }
    // As a window system that scales: buffers at the picture's size.
    bool resizeScaled(int w, int h, int scale) override
    {
        if (!scales || !allocate(w, h))
            return false;
        factor = scale;
        window.assign(static_cast<std::size_t>(w * scale * h * scale), 0);
        return true;
    }
    bool allocate(int w, int h)
    {
        ++resizes;
        if (refuse)
            return false;
        width = w;
        height = h;
        for (auto& b : buffers)
            b.assign(static_cast<std::size_t>(w * h), 0x12345678u);
        window.assign(static_cast<std::size_t>(w * h), 0);
        onScreen = -1;
        return true;
    }
    std::uint32_t* writable(int buffer) override
    {
        EXPECT_NE(buffer, onScreen) << "written while shown";
        return buffers[static_cast<std::size_t>(buffer)].data();
    }
    std::size_t stride() const override { return static_cast<std::size_t>(width); }
    void show(int buffer, std::span<const PixelRect> rects) override
    {
        onScreen = buffer;
        shown.emplace_back(rects.begin(), rects.end());
        for (const PixelRect& box : rects) {
            if (box.left < 0 || box.top < 0 || box.right > width || box.bottom > height) {
                ADD_FAILURE() << "shown outside the buffer";
                return;
            }
            for (int y = box.top * factor; y < box.bottom * factor; ++y)
                for (int x = box.left * factor; x < box.right * factor; ++x)
                    window[static_cast<std::size_t>(y * width * factor + x)] =
                        buffers[static_cast<std::size_t>(buffer)]
                               [static_cast<std::size_t>((y / factor) * width + x / factor)];
        }
    }

    int width = 0;
    int height = 0;
    int onScreen = -1;
    int resizes = 0;
    bool refuse = false;
    bool scales = false; // offers resizeScaled()
    int factor = 1;      // the window's pixels per buffer pixel
    std::vector<std::uint32_t> buffers[2];
    std::vector<std::uint32_t> window;
    std::vector<std::vector<PixelRect>> shown; // by each show()
};

ColourTable colours(std::uint32_t shift)
{
    ColourTable table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x010203u + shift);
    return table;
}

std::vector<std::uint32_t> expanded(const std::vector<std::uint8_t>& picture, int width, int height,
                                    const ColourTable& table, int scale)
{
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width * scale * height * scale));
    expandPicture(picture.data(), width, height, table, out.data(), static_cast<std::size_t>(width * scale), scale);
    return out;
}

constexpr int width = 11;
constexpr int height = 7;

TEST(SwappedPicture, TheWindowAlwaysShowsTheLatestPictureAndOnlyChangesAreSent)
{
    std::mt19937 random(7);
    // At 3 converted by us, and scaled by the window system.
    for (const auto& [scale, sinkScales] : {std::pair{1, false}, std::pair{3, false}, std::pair{3, true}}) {
        SCOPED_TRACE("scale " + std::to_string(scale) + (sinkScales ? ", by the sink" : ""));
        FakeSink sink;
        sink.scales = sinkScales;
        const int converted = sinkScales ? 1 : scale;
        SwappedPicture swapped(sink);
        std::vector<std::uint8_t> picture(width * height, 1);
        std::vector<std::uint8_t> before = picture;
        ColourTable table = colours(0);
        bool first = true;
        for (int step = 0; step < 200; ++step) {
            // Mostly a few pixels, sometimes none, now and then the palette.
            const int changes = static_cast<int>(random() % 4);
            for (int k = 0; k < changes; ++k)
                picture[random() % picture.size()] = static_cast<std::uint8_t>(random());
            const bool newColours = random() % 17 == 0;
            if (newColours)
                table = colours(static_cast<std::uint32_t>(step));
            sink.shown.clear();
            const bool changed = swapped.present(picture.data(), width, height, table, scale);

            const PixelRect box = changedBox(before.data(), picture.data(), width, height);
            const bool expectChange = first || newColours || !box.empty();
            ASSERT_EQ(changed, expectChange) << "step " << step;
            if (changed) {
                ASSERT_EQ(sink.shown.size(), 1u);
                // The changed box alone; the whole picture for new colours,
                // and where the box is more than half of it.
                const bool whole = first || newColours || 2 * box.area() > width * height;
                const PixelRect expectedBox = whole ? PixelRect{0, 0, width, height} : box;
                EXPECT_EQ(sink.shown[0],
                          (std::vector<PixelRect>{{expectedBox.left * converted, expectedBox.top * converted,
                                                   expectedBox.right * converted, expectedBox.bottom * converted}}))
                    << "step " << step;
            } else {
                EXPECT_TRUE(sink.shown.empty());
            }
            ASSERT_EQ(sink.window, expanded(picture, width, height, table, scale)) << "step " << step;
            // All of the buffer on the screen, as an exposure shows it.
            ASSERT_EQ(sink.buffers[sink.onScreen], expanded(picture, width, height, table, converted))
                << "step " << step;
            before = picture;
            first = false;
        }
        EXPECT_EQ(sink.resizes, 1);
    }
}

TEST(SwappedPicture, ANewScaleOrForgettingShowsTheWholePictureAgain)
{
    FakeSink sink;
    SwappedPicture swapped(sink);
    std::vector<std::uint8_t> picture(width * height, 5);
    const ColourTable table = colours(0);
    ASSERT_TRUE(swapped.present(picture.data(), width, height, table, 1));

    ASSERT_TRUE(swapped.present(picture.data(), width, height, table, 2));
    EXPECT_EQ(sink.resizes, 2);
    EXPECT_EQ(sink.shown.back(), (std::vector<PixelRect>{{0, 0, width * 2, height * 2}}));
    EXPECT_EQ(sink.window, expanded(picture, width, height, table, 2));

    EXPECT_FALSE(swapped.present(picture.data(), width, height, table, 2));
    swapped.forget();
    ASSERT_TRUE(swapped.present(picture.data(), width, height, table, 2));
    EXPECT_EQ(sink.shown.back(), (std::vector<PixelRect>{{0, 0, width * 2, height * 2}}));

    // Covered and exposed: the window's contents are gone, the last
    // picture comes back whole.
    std::fill(sink.window.begin(), sink.window.end(), 0u);
    swapped.showAgain();
    EXPECT_EQ(sink.window, expanded(picture, width, height, table, 2));
}

TEST(SwappedPicture, ChangesAreLookedForWhereTheyMayBeAndShownApart)
{
    constexpr int w = 40;
    constexpr int h = 30;
    FakeSink sink;
    SwappedPicture swapped(sink);
    std::vector<std::uint8_t> picture(w * h, 5);
    const ColourTable table = colours(0);
    ASSERT_TRUE(swapped.present(picture.data(), w, h, table, 2));

    // Two figures far apart moved; the hints are where they were drawn.
    picture[2 * w + 3] = 9;
    picture[25 * w + 36] = 9;
    picture[25 * w + 38] = 9;
    const std::vector<PixelRect> hints = {{0, 0, 8, 8}, {30, 20, 40, 30}, {10, 10, 20, 20}};
    sink.shown.clear();
    ASSERT_TRUE(swapped.present(picture.data(), w, h, table, 2, hints));
    EXPECT_EQ(sink.shown.back(), (std::vector<PixelRect>{{6, 4, 8, 6}, {72, 50, 78, 52}}));
    EXPECT_EQ(sink.window, expanded(picture, w, h, table, 2));

    // A hint where nothing differs shows nothing.
    const std::vector<PixelRect> unchanged = {{10, 10, 20, 20}};
    EXPECT_FALSE(swapped.present(picture.data(), w, h, table, 2, unchanged));

    // The other buffer still lacks the first change: it is brought up to
    // date with the next one, wherever that is.
    picture[15 * w + 15] = 1;
    const std::vector<PixelRect> middle = {{15, 15, 16, 16}};
    ASSERT_TRUE(swapped.present(picture.data(), w, h, table, 2, middle));
    EXPECT_EQ(sink.shown.back(), (std::vector<PixelRect>{{30, 30, 32, 32}}));
    EXPECT_EQ(sink.buffers[sink.onScreen], expanded(picture, w, h, table, 2));
}

TEST(SwappedPicture, NothingIsShownWhenTheBuffersCannotBeHad)
{
    FakeSink sink;
    sink.refuse = true;
    SwappedPicture swapped(sink);
    std::vector<std::uint8_t> picture(width * height, 5);
    EXPECT_FALSE(swapped.present(picture.data(), width, height, colours(0), 1));
    swapped.showAgain();
    EXPECT_TRUE(sink.shown.empty());
    // Possible again later: tried again, shown whole.
    sink.refuse = false;
    EXPECT_TRUE(swapped.present(picture.data(), width, height, colours(0), 1));
    EXPECT_EQ(sink.window, expanded(picture, width, height, colours(0), 1));
}

} // namespace
} // namespace vk
