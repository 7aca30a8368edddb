// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/WindowScale.h"

#include "platform/qt/Presentation.h"

#include <gtest/gtest.h>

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

TEST(WindowScale, NonsenseRatiosAndScalesCountAsOne)
{
    EXPECT_EQ(deviceFactor(0, 1.0), 1);
    EXPECT_EQ(deviceFactor(2, 0.0), 2);
    EXPECT_EQ(deviceFactor(2, -3.0), 2);
    EXPECT_EQ(windowLength(320, 1, 0.0), 320);
}

} // namespace
} // namespace vk
