// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's keys and colours: the View menu's "Tangenter/Keys" dialog
// and "Färger/Colours" choice, both kept in the settings and applied to
// the window at start-up. The keys reach the window's key state, the
// colours the picture's presentation; the game itself sees neither.

#include "core/graphics/ColourModes.h"

#include "platform/qt/KeyBindings.h"
#include "platform/sdl/PadMapping.h"

#include <cstdint>
#include <functional>

class QMenu;

namespace vk {

class Gamepads;
class MainWindow;
class SettingsStore;

namespace command {
// Beside the table of best games, the View menu's other dialog; the
// scales take 40141 to 40148.
inline constexpr std::uint16_t keys = 40132;
inline constexpr std::uint16_t colourFirst = 40151; // one per colour mode, in their order
} // namespace command

namespace setting {
inline constexpr const char* colourMode = "colourMode";
inline constexpr const char* padFire = "padFire";
inline constexpr const char* padStart = "padStart";
} // namespace setting

class AccessControl {
public:
    // Shows the keys dialog and says whether the player chose OK; the
    // program's is a modal KeysDialog, tests give their own.
    using AskKeys = std::function<bool(KeyBindings&, PadButtons&)>;
    // Called after the dialog, as after every dialog. The game pads may be
    // null.
    AccessControl(MainWindow& window, SettingsStore& settings, Gamepads* pads, std::function<void()> afterDialog,
                  AskKeys askKeys = {});

    // The stored keys and colours to the window.
    void load();
    // The dialog's entry and the colours' sub-menu at the end of the menu.
    void install(QMenu& viewMenu);
    // Carries out the command when it is one of these; false otherwise.
    bool carryOut(std::uint16_t command);

    ColourMode colours() const { return colourMode; }
    void chooseColours(ColourMode mode);
    void chooseKeys(const KeyBindings& keys, const PadButtons& padButtons);
    const PadButtons& padButtons() const { return pad; }

private:
    MainWindow& window;
    SettingsStore& settings;
    Gamepads* pads;
    PadButtons pad;
    std::function<void()> afterDialog;
    AskKeys askKeys;
    ColourMode colourMode = ColourMode::Game;
};

} // namespace vk
