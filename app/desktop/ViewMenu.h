// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu of the program's own additions, after the game's menus: pause,
// sound, the window's scale and the local score table. Its items post their
// command ids to the main window like every other item; the check marks and
// the scales that fit the screen are brought up to date each time the menu
// opens.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QMenu;

namespace vk {

class MainWindow;

namespace command {
inline constexpr std::uint16_t pause = 40101;
inline constexpr std::uint16_t pauseOnFocusLoss = 40102;
inline constexpr std::uint16_t mute = 40103;
inline constexpr std::uint16_t volumeFirst = 40111; // one per volume step
inline constexpr std::uint16_t fullScreen = 40125;
inline constexpr std::uint16_t sharpFill = 40126;
inline constexpr std::uint16_t scoreTable = 40131;
// One per whole factor of device pixels: 1x, 2x, ...
inline constexpr std::uint16_t factorFirst = 40141;
} // namespace command

// The scales the menu offered before it offered device factors.
inline constexpr int largestMenuScale = 4;
inline constexpr int largestMenuFactor = 8;
// Factors up to this one are always listed, greyed when they do not fit;
// larger ones only when they fit.
inline constexpr int alwaysListedFactor = 4;
inline constexpr const char* viewMenuTitle = "Visa/View";

// What the menu shows as chosen.
struct ViewState {
    bool paused = false;
    bool pauseOnFocusLoss = true;
    bool muted = false;
    int volume = 100;
    // Device pixels a picture pixel.
    int scale = 1;
    bool fullScreen = false;
    bool sharpFill = false;
    // Whether the window at a factor fits the screen.
    std::function<bool(int)> scaleFits;
};

struct ViewItem {
    std::uint16_t id;
    std::string text;
};

// Whether the id is one of the device factors' items.
bool isFactor(std::uint16_t id);

// The items in their order; id 0 is a separator.
std::vector<ViewItem> viewMenuItems();

// Adds the menu at the end of the window's menu bar.
QMenu* installViewMenu(MainWindow& window, std::function<ViewState()> state);

} // namespace vk
