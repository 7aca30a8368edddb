// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/LatencyProbe.h"

#include <chrono>

namespace vk {

namespace {
constexpr std::uint32_t plausibleQueueTime = 1000; // milliseconds
} // namespace

std::uint32_t LatencyProbe::keyTime(std::uint32_t eventTime, std::uint32_t received)
{
    // Unsigned: an event time after the receipt wraps to a huge age.
    const std::uint32_t age = received - eventTime;
    return eventTime != 0 && age <= plausibleQueueTime ? eventTime : received;
}

std::uint32_t LatencyProbe::now()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void LatencyProbe::keyPressed(std::uint32_t eventTime, std::uint32_t received)
{
    if (!enabled() || stage != Stage::idle)
        return;
    keyAt = keyTime(eventTime, received);
    receivedAt = received;
    stage = Stage::keyWaiting;
}

void LatencyProbe::pictureDrawn(std::uint32_t at)
{
    anyDrawn = true;
    if (stage == Stage::keyWaiting && static_cast<std::int32_t>(at - receivedAt) >= 0)
        stage = Stage::drawn;
}

void LatencyProbe::presented(bool changed)
{
    // The screen before any picture was drawn is not the first picture.
    firstPresented = firstPresented || (changed && anyDrawn);
    if (stage != Stage::drawn)
        return;
    // A key that changed nothing on the screen has nothing to measure.
    stage = changed ? Stage::presented : Stage::idle;
}

void LatencyProbe::painted(std::uint32_t at)
{
    if (enabled() && firstPresented && !firstReported) {
        firstReported = true;
        const auto wall =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
        reportLine("first picture: shown at " + std::to_string(wall.count()) + " ms since 1970");
    }
    if (stage != Stage::presented)
        return;
    stage = Stage::idle;
    reportLine("latency: key at " + std::to_string(keyAt) + " ms, received at " + std::to_string(receivedAt) +
               " ms, shown at " + std::to_string(at) + " ms: " + std::to_string(at - keyAt) + " ms");
}

} // namespace vk
