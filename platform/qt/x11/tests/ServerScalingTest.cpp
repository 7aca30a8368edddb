// SPDX-License-Identifier: GPL-3.0-or-later
// The picture scaled by the X server against the picture converted at the
// window's size by us: the same pixels in the window at every whole factor,
// after the whole picture and after each partial change, and nothing
// outside what changed touched. Shown by run_on_own_x_server.sh.

#include "platform/qt/Presentation.h"
#include "platform/qt/SwappedPicture.h"
#include "platform/qt/testing/QtTestApp.h"
#include "platform/qt/x11/XcbPictureOutput.h"

#include <QGuiApplication>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vk {
namespace {

constexpr int pictureWidth = 96;
constexpr int pictureHeight = 64;
// Left where a picture did not reach: any pixel of it that changes was
// written by a request that should not have.
constexpr std::uint32_t untouched = 0x00FF00FFu;

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 == nullptr ? nullptr : x11->connection();
}

// The window's pixels as the server has them, 0xRRGGBB; empty on failure.
std::vector<std::uint32_t> windowPixels(xcb_window_t window, int width, int height)
{
    xcb_connection_t* xcb = connection();
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(xcb,
                            xcb_get_image(xcb, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), ~0u),
                            nullptr),
        &std::free);
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (!image || static_cast<std::size_t>(xcb_get_image_data_length(image.get())) < count * 4)
        return {};
    const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
    std::vector<std::uint32_t> pixels(data, data + count);
    for (std::uint32_t& p : pixels)
        p &= 0xFFFFFFu;
    return pixels;
}

void fillWindow(xcb_window_t window, int width, int height, std::uint32_t colour)
{
    xcb_connection_t* xcb = connection();
    const xcb_gcontext_t gc = xcb_generate_id(xcb);
    xcb_create_gc(xcb, gc, window, XCB_GC_FOREGROUND, &colour);
    const xcb_rectangle_t all{0, 0, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)};
    xcb_poly_fill_rectangle(xcb, window, gc, 1, &all);
    xcb_free_gc(xcb, gc);
}

ColourTable shiftedColours(std::uint32_t shift)
{
    ColourTable table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = 0xFF000000u | ((static_cast<std::uint32_t>(i) * 0x010307u + shift) & 0xFFFFFFu);
    return table;
}

// A picture and its colours, then what happens to it before each shot.
struct Step {
    const char* name;
    std::vector<PixelRect> changes; // filled with a new value each; none: all
    std::uint32_t colourShift = 0;
};

const Step steps[] = {
    {"whole", {}, 0},
    {"one pixel", {{5, 7, 6, 8}}, 0},
    {"small, near", {{10, 10, 20, 16}, {22, 12, 30, 20}}, 0},
    {"small, far apart", {{0, 0, 3, 3}, {pictureWidth - 3, pictureHeight - 3, pictureWidth, pictureHeight}}, 0},
    {"most of it", {{0, 2, pictureWidth, pictureHeight - 1}}, 0},
    {"an edge column", {{pictureWidth - 1, 0, pictureWidth, pictureHeight}}, 0},
    {"other colours", {}, 0x203040u},
};

struct Shown {
    std::vector<std::vector<std::uint32_t>> shots;    // after each step
    std::vector<std::vector<std::uint32_t>> expected; // the whole picture
    std::vector<std::vector<bool>> changed;
    bool scaledOnServer = false;
};

Shown show(int scale, bool byServer)
{
    Shown run;
    const int width = pictureWidth * scale;
    const int height = pictureHeight * scale;
    QWindow target;
    target.setSurfaceType(QSurface::RasterSurface);
    target.setFlag(Qt::FramelessWindowHint);
    target.setGeometry(0, 0, width, height);
    target.show();
    testing::spinUntil([&] { return target.isExposed(); });
    if (!target.isExposed())
        return run;
    const auto window = static_cast<xcb_window_t>(target.winId());
    const auto output = XcbPictureOutput::open(static_cast<std::uintptr_t>(window));
    if (output == nullptr)
        return run;
    output->setServerScaling(byServer);
    SwappedPicture picture(*output);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pictureWidth * pictureHeight));
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x)
            pixels[static_cast<std::size_t>(y * pictureWidth + x)] = static_cast<std::uint8_t>((x * 7 + y * 13) % 236);
    std::vector<std::uint32_t> expected(static_cast<std::size_t>(width * height));
    std::uint8_t value = 1;
    for (const Step& step : steps) {
        const ColourTable colours = shiftedColours(step.colourShift);
        const bool whole = step.changes.empty();
        for (const PixelRect& r : step.changes)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    pixels[static_cast<std::size_t>(y * pictureWidth + x)] = value;
        ++value;
        // What was on the screen is painted over: only what the step
        // changed may come back.
        fillWindow(window, width, height, untouched);
        expandPicture(pixels.data(), pictureWidth, pictureHeight, colours, expected.data(),
                      static_cast<std::size_t>(width), scale);
        for (std::uint32_t& p : expected)
            p &= 0xFFFFFFu;
        std::vector<bool> changed(expected.size(), whole);
        for (const PixelRect& r : step.changes)
            for (int y = r.top * scale; y < r.bottom * scale; ++y)
                for (int x = r.left * scale; x < r.right * scale; ++x)
                    changed[static_cast<std::size_t>(y * width + x)] = true;
        picture.present(pixels.data(), pictureWidth, pictureHeight, colours, scale);
        run.shots.push_back(windowPixels(window, width, height));
        run.expected.push_back(expected);
        run.changed.push_back(changed);
    }
    run.scaledOnServer = output->scalesOnServer();
    return run;
}

// What changed shows the picture; the rest shows it or is untouched (a
// box around changes near each other goes whole).
std::string wrongPixels(const std::vector<std::uint32_t>& got, const std::vector<std::uint32_t>& picture,
                        const std::vector<bool>& changed, int width)
{
    if (got.size() != picture.size())
        return "sizes " + std::to_string(got.size()) + " and " + std::to_string(picture.size());
    int wrong = 0;
    std::string first;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != picture[i] && (changed[i] || got[i] != untouched) && wrong++ == 0)
            first = " first at " + std::to_string(static_cast<int>(i) % width) + "," +
                std::to_string(static_cast<int>(i) / width) + ": " + std::to_string(got[i]);
    return wrong == 0 ? std::string() : std::to_string(wrong) + " pixels wrong," + first;
}

std::string firstDifference(const std::vector<std::uint32_t>& got, const std::vector<std::uint32_t>& want, int width)
{
    if (got.size() != want.size())
        return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size());
    int wrong = 0;
    std::string first;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i] && wrong++ == 0)
            first = " first at " + std::to_string(static_cast<int>(i) % width) + "," +
                std::to_string(static_cast<int>(i) / width) + ": " + std::to_string(got[i]) + " instead of " +
                std::to_string(want[i]);
    return wrong == 0 ? std::string() : std::to_string(wrong) + " pixels differ," + first;
}

class ServerScaling : public ::testing::Test, public testing::WithQtApp {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || connection() == nullptr)
            GTEST_SKIP() << "needs an X server";
    }
};

TEST_F(ServerScaling, ShowsTheSamePixelsAsOurConversionAtEveryWholeFactor)
{
    bool scaled[6] = {};
    for (int scale = 1; scale <= 5; ++scale) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const Shown converted = show(scale, false);
        const Shown byServer = show(scale, true);
        ASSERT_EQ(converted.shots.size(), std::size(steps));
        ASSERT_EQ(byServer.shots.size(), std::size(steps));
        EXPECT_FALSE(converted.scaledOnServer);
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            SCOPED_TRACE(steps[i].name);
            const int width = pictureWidth * scale;
            EXPECT_EQ(wrongPixels(converted.shots[i], converted.expected[i], converted.changed[i], width), "");
            // The same pixels, and the same left untouched: nothing but what
            // was put is composited.
            EXPECT_EQ(firstDifference(byServer.shots[i], converted.shots[i], width), "");
        }
        scaled[scale] = byServer.scaledOnServer;
    }
    QWindow any;
    any.show();
    testing::spinUntil([&] { return any.isExposed(); });
    const auto output = XcbPictureOutput::open(static_cast<std::uintptr_t>(any.winId()));
    ASSERT_NE(output, nullptr);
    // Every X server has RENDER: with shared memory the server scales. At 1
    // there is nothing to scale, and without shared memory it never does:
    // both runs were then the same way.
    EXPECT_EQ(output->canScaleOnServer(), output->sharesMemory());
    for (int scale = 1; scale <= 5; ++scale)
        EXPECT_EQ(scaled[scale], scale > 1 && output->canScaleOnServer()) << "scale " << scale;
}

} // namespace
} // namespace vk
