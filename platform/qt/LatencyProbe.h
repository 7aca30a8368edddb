// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Measures how long a key press takes to show on the screen: from the key
// event's time to the end of the repaint that first shows a picture drawn
// after the game polled that key. One press is followed at a time; presses
// while one is followed are not measured. Each measurement is handed to the
// report function as one line of text. The first picture on the screen is
// reported too, with the wall-clock time, so that a script that noted when
// it started the program can tell how long the start took.

#include <cstdint>
#include <functional>
#include <string>

namespace vk {

class LatencyProbe {
public:
    using Report = std::function<void(const std::string&)>;

    // Off until a report function is set.
    void setReport(Report report) { reportLine = std::move(report); }
    bool enabled() const { return static_cast<bool>(reportLine); }

    // A game key went down. eventTime is the window system's own time of the
    // event when it is on the same monotonic clock (0 when not known);
    // receivedAt is when the program saw it.
    void keyPressed(std::uint32_t eventTime, std::uint32_t receivedAt);
    // A tick drew a picture; it ended at `at`. A key received before then
    // was polled by that tick, which runs its poll after its wait. (Also
    // for the picture drawn before the first tick.)
    void pictureDrawn(std::uint32_t at);
    // The window was given a picture; `changed` whether any pixel changed.
    void presented(bool changed);
    // A repaint of the window ended.
    void painted(std::uint32_t at);

    // The key's time as measured: the event's own time when it is plausible
    // (not after the receipt and at most a second before it).
    static std::uint32_t keyTime(std::uint32_t eventTime, std::uint32_t receivedAt);
    // Milliseconds of the monotonic clock, the program clock's and the X
    // server's time base.
    static std::uint32_t now();

private:
    enum class Stage { idle, keyWaiting, drawn, presented };
    Report reportLine;
    Stage stage = Stage::idle;
    bool anyDrawn = false;
    bool firstPresented = false;
    bool firstReported = false;
    std::uint32_t keyAt = 0;
    std::uint32_t receivedAt = 0;
};

} // namespace vk
