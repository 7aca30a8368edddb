// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the window opens: on the screen it was last on, at the same place,
// if that screen is still there and the window still fits there (else
// centred on it); with the screen gone, centred on the primary screen. Plain geometry, so it can be tested without
// screens.

#include <optional>
#include <string>
#include <vector>

namespace vk {

struct PlaceRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ScreenArea {
    std::string name;
    // The screen's free area (without panels), in desktop coordinates.
    PlaceRect available;
};

struct StoredPlace {
    std::string screen;
    // The window frame's top-left corner relative to that screen's free area.
    int x = 0;
    int y = 0;
};

// The frame's top-left corner in desktop coordinates. `screens` lists the
// primary screen first; with no screens the window goes to (0, 0).
std::pair<int, int> windowPosition(const std::vector<ScreenArea>& screens, const std::optional<StoredPlace>& stored,
                                   int frameWidth, int frameHeight);

} // namespace vk
