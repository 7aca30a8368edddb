// SPDX-License-Identifier: GPL-3.0-or-later
// The picture on a real X server, read back from the server's screen as a
// screenshot sees it: shown straight from our buffers, after being covered,
// and through Qt's painting when that is chosen. Run by
// run_on_own_x_server.sh, which starts the server.

#include "platform/qt/MainWindow.h"
#include "platform/qt/PictureView.h"
#include "platform/qt/testing/QtTestApp.h"

#include <QGuiApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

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

Shot onScreen(PictureView& view)
{
    xcb_connection_t* xcb = connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(xcb)).data;
    const xcb_window_t root = screen->root;
    const QPoint inWindow = view.mapTo(view.window(), QPoint(0, 0));
    const auto top = static_cast<xcb_window_t>(view.window()->winId());
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
        xcb_translate_coordinates_reply(xcb,
                                        xcb_translate_coordinates(xcb, top, root,
                                                                  static_cast<std::int16_t>(inWindow.x()),
                                                                  static_cast<std::int16_t>(inWindow.y())),
                                        nullptr),
        &std::free);
    if (!place)
        return {};
    const QRect onRoot = QRect(place->dst_x, place->dst_y, view.width(), view.height()) &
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
