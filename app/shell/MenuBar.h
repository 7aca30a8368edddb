// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu bar: Swedish popups, two spacers, and the English popup at its
// end. Every item posts its command id to the main window; the main loop
// carries the command out.

#include <cstdint>
#include <string>
#include <vector>

namespace vk {

class MainWindow;

namespace command {
inline constexpr std::uint16_t newGame = 40001;
inline constexpr std::uint16_t gameRules = 40002;
inline constexpr std::uint16_t quit = 40003;
inline constexpr std::uint16_t competitionRules = 40004;
inline constexpr std::uint16_t aboutSwedish = 40005;
inline constexpr std::uint16_t registerScore = 40006;
inline constexpr std::uint16_t challengeFriends = 40007;
inline constexpr std::uint16_t sponsorPage = 40008;
inline constexpr std::uint16_t portalPage = 40009;
inline constexpr std::uint16_t howToPlay = 40011;
inline constexpr std::uint16_t aboutEnglish = 40012;
inline constexpr std::uint16_t spacer = 65535;
} // namespace command

struct MenuItem {
    std::uint16_t id;
    std::string text;
};

// A popup with its items, or (no items) a plain item of the bar itself.
struct MenuEntry {
    std::string title;
    std::uint16_t id = 0;
    std::vector<MenuItem> items;
    bool isPopup() const { return !items.empty(); }
};

// The English popup names the portal's address (the serverHost setting).
std::vector<MenuEntry> menuBarEntries(const std::string& portalHost);

void installMenuBar(MainWindow& window, const std::vector<MenuEntry>& entries);

} // namespace vk
