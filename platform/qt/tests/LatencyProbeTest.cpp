// SPDX-License-Identifier: GPL-3.0-or-later
// The key-to-screen measurement: which repaint ends a measurement, and which
// time a key press is taken at.

#include "platform/qt/LatencyProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vk {
namespace {

struct Probe {
    Probe()
    {
        probe.setReport([this](const std::string& line) { lines.push_back(line); });
    }
    LatencyProbe probe;
    std::vector<std::string> lines;
};

TEST(LatencyProbe, MeasuresFromTheKeyToTheRepaintOfTheFirstPictureDrawnAfterIt)
{
    Probe p;
    p.probe.presented(true);
    p.probe.painted(980);
    EXPECT_TRUE(p.lines.empty()) << "the screen before any drawn picture";
    p.probe.pictureDrawn(990); // drawn before the key: not its picture
    p.probe.keyPressed(995, 1000);
    p.probe.presented(true);
    p.probe.painted(1001);
    // The picture on screen was drawn before the key: only the first
    // picture is reported.
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_EQ(p.lines[0].rfind("first picture: shown at ", 0), 0u) << p.lines[0];
    p.probe.pictureDrawn(1030);
    p.probe.painted(1031); // a repaint of the old picture (an expose)
    p.probe.presented(true);
    p.probe.painted(1036);
    ASSERT_EQ(p.lines.size(), 2u);
    EXPECT_EQ(p.lines[1], "latency: key at 995 ms, received at 1000 ms, shown at 1036 ms: 41 ms");
    p.probe.painted(1040);
    EXPECT_EQ(p.lines.size(), 2u) << "one measurement per press, one first picture";
}

TEST(LatencyProbe, APressThatChangesNothingIsNotMeasuredAndTheNextOneIs)
{
    Probe p;
    p.probe.pictureDrawn(40);
    p.probe.presented(true);
    p.probe.painted(50); // the first picture
    p.probe.keyPressed(0, 100);
    p.probe.pictureDrawn(120);
    p.probe.presented(false);
    p.probe.painted(121);
    ASSERT_EQ(p.lines.size(), 1u);
    p.probe.keyPressed(0, 200);
    p.probe.keyPressed(0, 210); // while one is followed: left out
    p.probe.pictureDrawn(230);
    p.probe.presented(true);
    p.probe.painted(235);
    ASSERT_EQ(p.lines.size(), 2u);
    EXPECT_NE(p.lines[1].find(": 35 ms"), std::string::npos) << p.lines[1];
}

TEST(LatencyProbe, WithoutAReportNothingIsFollowed)
{
    LatencyProbe probe;
    EXPECT_FALSE(probe.enabled());
    probe.keyPressed(0, 1);
    probe.pictureDrawn(2);
    probe.presented(true);
    probe.painted(3); // would call an empty report
}

TEST(LatencyProbe, TheEventsOwnTimeIsUsedOnlyWhenPlausible)
{
    struct Case {
        const char* what;
        std::uint32_t eventTime, received, expected;
    };
    const Case cases[] = {
        {"queued for a while", 960, 1000, 960},
        {"unknown", 0, 1000, 1000},
        {"after the receipt: another clock", 1200, 1000, 1000},
        {"more than a second before: another clock", 10, 5000, 5000},
        {"across the wrap of the millisecond count", 0xFFFFFFF0u, 5, 0xFFFFFFF0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LatencyProbe::keyTime(c.eventTime, c.received), c.expected) << c.what;
}

} // namespace
} // namespace vk
