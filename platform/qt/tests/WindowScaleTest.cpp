// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/WindowScale.h"

#include "platform/qt/Presentation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vk {
namespace {

struct ScaleCase {
    double ratio;
    int scale;
    int factor;
};

TEST(WindowScale, ThePictureFillsTheWindowAtAWholeDeviceFactor)
{
    const ScaleCase cases[] = {
        {1.0, 1, 1},  {1.0, 3, 3}, {2.0, 1, 2}, {2.0, 2, 4}, {1.25, 1, 1},
        {1.25, 2, 3}, {1.5, 1, 2}, {1.5, 2, 3}, {1.5, 4, 6}, {1.75, 1, 2},
    };
    for (const ScaleCase& c : cases) {
        const int factor = deviceFactor(c.scale, c.ratio);
        EXPECT_EQ(factor, c.factor) << c.ratio << " " << c.scale;
        const int w = windowLength(320, factor, c.ratio);
        const int h = windowLength(400, factor, c.ratio);
        // In device pixels the window holds the picture at that factor and
        // less than one window pixel more: no black frame around it.
        EXPECT_GE(w * c.ratio, 320.0 * factor - 1e-9);
        EXPECT_LT(w * c.ratio, 320.0 * factor + c.ratio);
        EXPECT_LT(h * c.ratio, 400.0 * factor + c.ratio);
        EXPECT_EQ(wholeScale(w * c.ratio, h * c.ratio, 320, 400), factor) << c.ratio << " " << c.scale;
    }
}

TEST(WindowScale, PlainDisplaysKeepTheirExactSizes)
{
    EXPECT_EQ(windowLength(320, 1, 1.0), 320);
    EXPECT_EQ(windowLength(400, 2, 1.0), 800);
    EXPECT_EQ(windowLength(320, 4, 2.0), 640);
    // At 150 % today's 1x window (480 x 600 device pixels) shows the picture
    // at factor 1 in a third of black; the window for 1x is now 640 x 800.
    EXPECT_EQ(windowLength(320, deviceFactor(1, 1.5), 1.5), 427);
}

// A window manager's frame and a menu bar around the picture.
constexpr int aroundWidth = 10;
constexpr int aroundHeight = 50;

ScaleRoom screen(int width, int height, double ratio)
{
    // The free area of a screen of that many device pixels, less a panel.
    return {static_cast<int>(width / ratio), static_cast<int>(height / ratio) - 28, aroundWidth, aroundHeight, ratio};
}

TEST(WindowScale, EveryWholeFactorOfDevicePixelsThatFitsIsOffered)
{
    const struct {
        int width, height;
        double ratio;
        std::vector<int> factors;
    } cases[] = {
        {1024, 768, 1.0, {1}},
        {1280, 1024, 1.0, {1, 2}},
        {1920, 1080, 1.0, {1, 2}},
        {2560, 1440, 1.0, {1, 2, 3}},
        // At 125 % a sharp 640 x 800 fits (512 x 640 in the desktop's
        // pixels), which the scale 2 (3 device pixels) does not show.
        {1280, 1024, 1.25, {1, 2}},
        {1920, 1080, 1.25, {1, 2}},
        {1920, 1080, 1.5, {1, 2}},
        {2560, 1600, 1.5, {1, 2, 3}},
        {3840, 2160, 2.0, {1, 2, 3, 4, 5}},
        // Even a screen too small for 1 keeps 1.
        {640, 480, 1.0, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.ratio));
        EXPECT_EQ(fittingFactors(screen(c.width, c.height, c.ratio), 8), c.factors);
    }
    // 125 %, 1280 x 1024: what the scales alone would offer.
    const ScaleRoom laptop = screen(1280, 1024, 1.25);
    EXPECT_FALSE(factorFits(deviceFactor(2, 1.25), laptop));
    EXPECT_TRUE(factorFits(2, laptop));
}

TEST(WindowScale, AStartScaleThatDoesNotFitFallsBackUnlessItWasAskedFor)
{
    const struct {
        const char* what;
        int width, height;
        double ratio;
        int commandLine, remembered;
        int factor;
        bool warned;
        int largestScale;
    } cases[] = {
        // A window last shown at 2x on a larger screen, now on 1024 x 768.
        {"remembered 2, 1024x768", 1024, 768, 1.0, 0, 2, 1, false, 1},
        {"remembered 2, 1920x1080", 1920, 1080, 1.0, 0, 2, 2, false, 2},
        {"remembered 4, 2560x1440", 2560, 1440, 1.0, 0, 4, 3, false, 3},
        {"remembered 2 at 125 %", 1280, 1024, 1.25, 0, 2, 2, false, 1},
        {"remembered 8 at 200 %", 3840, 2160, 2.0, 0, 8, 5, false, 2},
        // Nothing remembered: the plain scale 1, as the display shows it.
        {"first start at 150 %", 1920, 1080, 1.5, 0, 0, 2, false, 1},
        {"first start at 200 %", 3840, 2160, 2.0, 0, 0, 2, false, 2},
        // --scale is used as asked, with the largest that fits named.
        {"--scale 3, 1920x1080", 1920, 1080, 1.0, 3, 0, 3, true, 2},
        {"--scale 2, 1024x768", 1024, 768, 1.0, 2, 1, 2, true, 1},
        {"--scale 2, 1920x1080", 1920, 1080, 1.0, 2, 3, 2, false, 2},
        {"--scale 2 at 125 %", 1280, 1024, 1.25, 2, 0, 3, true, 1},
        {"--scale 1 at 200 %", 3840, 2160, 2.0, 1, 0, 2, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StartScale start = startScale(c.commandLine, c.remembered, screen(c.width, c.height, c.ratio), 4, 8);
        EXPECT_EQ(start.factor, c.factor);
        EXPECT_EQ(start.askedDoesNotFit, c.warned);
        EXPECT_EQ(start.largestFittingScale, c.largestScale);
    }
}

TEST(WindowScale, NonsenseRatiosAndScalesCountAsOne)
{
    EXPECT_EQ(deviceFactor(0, 1.0), 1);
    EXPECT_EQ(deviceFactor(2, 0.0), 2);
    EXPECT_EQ(deviceFactor(2, -3.0), 2);
    EXPECT_EQ(windowLength(320, 1, 0.0), 320);
}

} // namespace
} // namespace vk
