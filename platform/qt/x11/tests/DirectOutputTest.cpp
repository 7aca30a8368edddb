// SPDX-License-Identifier: GPL-3.0-or-later
// The picture on a real X server, read back from the server's screen as a
// screenshot sees it: shown straight from our buffers, after being covered,
// and through Qt's painting when that is chosen. Run by
// run_on_own_x_server.sh, which starts the server.

#include "platform/qt/MainWindow.h"
#include "platform/qt/PictureView.h"
#include "platform/qt/testing/QtTestApp.h"
#include "platform/qt/x11/XcbPictureOutput.h"

#include <QGuiApplication>
#include <QThread>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vk {
namespace {

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 == nullptr ? nullptr : x11->connection();
}

// What the server's screen shows where the view is, as 0xRRGGBB, in the
// view's coordinates; the part of the view off the screen is left out.
struct Shot {
    QImage image;
    QPoint at; // of the image's top left in the view
};

// The same of a size at a place in a window, in that place's coordinates.
Shot onScreen(xcb_window_t top, QPoint inWindow, QSize size)
{
    xcb_connection_t* xcb = connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(xcb)).data;
    const xcb_window_t root = screen->root;
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
        xcb_translate_coordinates_reply(xcb,
                                        xcb_translate_coordinates(xcb, top, root,
                                                                  static_cast<std::int16_t>(inWindow.x()),
                                                                  static_cast<std::int16_t>(inWindow.y())),
                                        nullptr),
        &std::free);
    if (!place)
        return {};
    const QRect onRoot = QRect(place->dst_x, place->dst_y, size.width(), size.height()) &
        QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    if (onRoot.isEmpty())
        return {};
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(xcb,
                            xcb_get_image(xcb, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(onRoot.x()),
                                          static_cast<std::int16_t>(onRoot.y()),
                                          static_cast<std::uint16_t>(onRoot.width()),
                                          static_cast<std::uint16_t>(onRoot.height()), ~0u),
                            nullptr),
        &std::free);
    if (!image || xcb_get_image_data_length(image.get()) < onRoot.width() * onRoot.height() * 4)
        return {};
    const QImage copy(xcb_get_image_data(image.get()), onRoot.width(), onRoot.height(), onRoot.width() * 4,
                      QImage::Format_RGB32);
    return {copy.copy(), onRoot.topLeft() - QPoint(place->dst_x, place->dst_y)};
}

Shot onScreen(PictureView& view)
{
    return onScreen(static_cast<xcb_window_t>(view.window()->winId()), view.mapTo(view.window(), QPoint(0, 0)),
                    view.size());
}

class DirectOutput : public ::testing::Test, public testing::WithQtApp {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || connection() == nullptr)
            GTEST_SKIP() << "needs an X server";
    }

    // Passes of the window, with time for the server between them.
    static void settle(MainWindow& window, int passes = 20)
    {
        for (int i = 0; i < passes; ++i) {
            window.pump();
            QThread::msleep(10);
        }
    }

    static void draw(Screen& screen, std::uint8_t seed)
    {
        for (int y = 0; y < screen.height; ++y)
            for (int x = 0; x < screen.width; ++x)
                screen.pixels[y * screen.width + x] = static_cast<std::uint8_t>((x / 3 + y * 7 + seed) % 236);
        screen.pixelsWrittenDirectly();
    }

    // Every picture pixel on the screen has its palette colour, as a square
    // of scale x scale, at the place the view shows it.
    static std::string differences(MainWindow& window, int scale)
    {
        PictureView& view = window.view();
        const Shot shot = onScreen(view);
        if (shot.image.isNull())
            return "no screenshot";
        const ColourTable colours = colourTable(window.screen().paletteToPresent());
        const QPoint origin = view.shownRect().topLeft().toPoint();
        const Screen& screen = window.screen();
        int wrong = 0;
        std::string first;
        for (int y = 0; y < screen.height * scale; ++y) {
            for (int x = 0; x < screen.width * scale; ++x) {
                const QPoint at = origin + QPoint(x, y) - shot.at;
                if (!shot.image.rect().contains(at))
                    continue;
                const std::uint32_t want = colours[screen.pixels[(y / scale) * screen.width + x / scale]] & 0xFFFFFFu;
                const std::uint32_t got = shot.image.pixel(at) & 0xFFFFFFu;
                if (want != got && wrong++ == 0)
                    first = "first at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(got) +
                        " instead of " + std::to_string(want);
            }
        }
        return wrong == 0 ? std::string() : std::to_string(wrong) + " pixels wrong, " + first;
    }
};

TEST_F(DirectOutput, ThePictureAndEachChangeReachTheScreen)
{
    for (int scale : {1, 2}) {
        MainWindow window;
        window.setScale(scale);
        window.create();
        draw(window.screen(), 0);
        settle(window);
        ASSERT_TRUE(window.isOnScreen());
        EXPECT_TRUE(window.view().presentsDirectly()) << "scale " << scale;
        EXPECT_EQ(differences(window, scale), "") << "scale " << scale;

        // A small change, then the whole picture.
        Screen& screen = window.screen();
        for (int y = 100; y < 120; ++y)
            for (int x = 50; x < 61; ++x)
                screen.pixels[y * screen.width + x] = 200;
        screen.pixelsWrittenDirectly();
        settle(window, 3);
        EXPECT_EQ(differences(window, scale), "") << "scale " << scale;
        draw(screen, 77);
        settle(window, 3);
        EXPECT_EQ(differences(window, scale), "") << "scale " << scale;
    }
}

// Changes near each other and far apart, a picture shown in one request,
// through the connection or from shared memory as the change is small or
// large, and small changes far apart in a request each: every change
// reaches the screen, and what lies between them when the box went whole.
TEST_F(DirectOutput, EveryPictureIsOneRequestWhereverItsChangesAre)
{
    constexpr int width = 320;
    constexpr int height = 240;
    QWindow target;
    target.setSurfaceType(QSurface::RasterSurface);
    target.resize(width, height);
    target.show();
    testing::spinUntil([&] { return target.isExposed(); });
    ASSERT_TRUE(target.isExposed());
    const auto output = XcbPictureOutput::open(static_cast<std::uintptr_t>(target.winId()));
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(output->resize(width, height));
    const auto paint = [&](int buffer, std::uint32_t seed) {
        std::uint32_t* pixels = output->writable(buffer);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<std::size_t>(y) * output->stride() + static_cast<std::size_t>(x)] =
                    (static_cast<std::uint32_t>(x * 5 + y * 3) + seed * 0x10305u) & 0xFFFFFFu;
    };
    // Screen pixels in the area that differ from the buffer's.
    const auto wrongPixels = [&](int buffer, PixelRect area) {
        QThread::msleep(20);
        const Shot shot = onScreen(static_cast<xcb_window_t>(target.winId()), QPoint(0, 0), target.size());
        if (shot.image.size() != target.size())
            return -1;
        const std::uint32_t* pixels = output->writable(buffer);
        int wrong = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                wrong += (shot.image.pixel(x, y) & 0xFFFFFFu) !=
                    pixels[static_cast<std::size_t>(y) * output->stride() + static_cast<std::size_t>(x)];
        return wrong;
    };
    paint(0, 1);
    const PixelRect whole{0, 0, width, height};
    output->show(0, {&whole, 1});
    ASSERT_EQ(wrongPixels(0, whole), 0);

    const bool shared = output->sharesMemory();
    const struct {
        const char* name;
        std::vector<PixelRect> changes;
        std::uint64_t requests; // with shared memory, without
        std::uint64_t requestsWithoutSharing;
    } cases[] = {
        {"near", {{10, 10, 20, 20}, {60, 40, 70, 50}, {30, 70, 34, 71}}, 1, 1},
        {"one pixel", {{100, 100, 101, 101}}, 1, 1},
        {"partly outside", {{-8, -8, 8, 8}, {width - 8, 0, width + 8, 8}}, 1, 1},
        {"most of it", {{0, 0, width, height - 10}, {0, height - 2, 10, height}}, 1, 1},
        // Far apart, small: a request each rather than a box of what did
        // not change; large: one from shared memory where there is some.
        {"far apart, small", {{0, 0, 4, 4}, {width - 4, height - 4, width, height}}, 2, 2},
        {"far apart, large", {{0, 0, 100, 100}, {width - 100, height - 100, width, height}}, 1, 2},
    };
    std::uint32_t seed = 2;
    int buffer = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer holds the whole new picture, as the presentation
        // leaves it; only the changes are named.
        paint(buffer, seed++);
        const std::uint64_t before = output->requestsSent();
        output->show(buffer, c.changes);
        EXPECT_EQ(output->requestsSent() - before, shared ? c.requests : c.requestsWithoutSharing);
        PixelRect box{};
        for (const PixelRect& r : c.changes)
            box = boundingUnion(box, r);
        // Each change reaches the screen, and with it all of the box when
        // the box went whole.
        for (const PixelRect& r : c.changes)
            EXPECT_EQ(wrongPixels(buffer, intersection(r, whole)), 0);
        if (output->requestsSent() - before == 1) {
            EXPECT_EQ(wrongPixels(buffer, intersection(box, whole)), 0);
        }
        buffer = 1 - buffer;
    }
}

TEST_F(DirectOutput, ThePictureComesBackAfterTheWindowWasCovered)
{
    MainWindow window;
    window.create();
    draw(window.screen(), 3);
    settle(window);
    ASSERT_EQ(differences(window, 1), "");

    QWidget cover;
    cover.setWindowFlag(Qt::FramelessWindowHint);
    cover.setStyleSheet("background: white");
    cover.setGeometry(window.geometry());
    cover.show();
    settle(window);
    EXPECT_NE(differences(window, 1), "") << "the cover does not cover";
    cover.hide();
    // The picture itself does not change: only the exposure brings it back.
    settle(window);
    EXPECT_EQ(differences(window, 1), "");
}

TEST_F(DirectOutput, QtsPaintingShowsThePictureWhenChosen)
{
    MainWindow window;
    window.view().allowDirectOutput(false);
    window.create();
    draw(window.screen(), 9);
    settle(window);
    EXPECT_FALSE(window.view().presentsDirectly());
    EXPECT_EQ(differences(window, 1), "");

    // And back to the direct way, with the picture whole at once.
    window.view().allowDirectOutput(true);
    settle(window, 3);
    EXPECT_TRUE(window.view().presentsDirectly());
    EXPECT_EQ(differences(window, 1), "");
}

} // namespace
} // namespace vk
