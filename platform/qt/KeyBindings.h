// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which keys of the keyboard stand for the game's own keys: each action
// (left, right, up, down, fire, start) has one or two keys of the player's
// choosing. The game beyond the window sees only its own keys, so demos and
// the headless runner are the same whatever the player chose. Keys are kept
// by name (Qt's portable key names: "Left", "Space", "A"), never by scan
// code, so that a setting means the same on every keyboard layout's label.

#include "core/seams/KeySource.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace vk {

enum class Action { Left, Right, Up, Down, Fire, Start };

inline constexpr std::size_t actionCount = 6;
inline constexpr std::size_t keysPerAction = 2;
inline constexpr std::array<Action, actionCount> gameActions{Action::Left, Action::Right, Action::Up,
                                                             Action::Down, Action::Fire,  Action::Start};

// The game's key that an action drives.
Key gameKeyOf(Action action);
// The setting that keeps the action's keys ("keyLeft", ...).
const char* actionSetting(Action action);
// The action's name for the player, Swedish first.
const char* actionText(Action action);

class KeyBindings {
public:
    // 0 marks an empty place.
    using Keys = std::array<int, keysPerAction>;

    // Arrows, the space bar to fire, Return (and the keypad's Enter) to
    // start: the keys the game was made for.
    static KeyBindings defaults();

    const Keys& keys(Action action) const { return bound[index(action)]; }
    // The action the key drives, if any.
    std::optional<Action> actionOf(int qtKey) const;
    // Which of the action's places holds the key (0 or 1), if any.
    std::optional<std::size_t> placeOf(Action action, int qtKey) const;

    // Why the key cannot go to that place of the action, in the player's
    // words; nothing when it can. A key the program uses for itself or one
    // that another place holds is refused.
    std::optional<std::string> refusal(Action action, std::size_t place, int qtKey) const;
    // Puts the key there unless it is refused; 0 empties the place (the
    // first place of an action can not be emptied).
    bool assign(Action action, std::size_t place, int qtKey);

    // The setting's text for the action's keys, and back. A text that does
    // not name usable keys leaves the action as it was and gives false.
    std::string settingText(Action action) const;
    // The bindings of the stored texts (by setting name, nothing when
    // absent); an action whose text is missing or unusable keeps its usual
    // keys where they are free.
    static KeyBindings fromSettings(const std::function<std::optional<std::string>(const char*)>& stored);
    bool takeSettingText(Action action, const std::string& text);
    // The keys of the action for the player: "Left", or "Return or Enter".
    std::string describe(Action action, const char* joiner) const;

    friend bool operator==(const KeyBindings&, const KeyBindings&) = default;

private:
    static std::size_t index(Action action) { return static_cast<std::size_t>(action); }
    std::array<Keys, actionCount> bound{};
};

// A key the program itself uses (F1 new game, F10 the menu bar, F11 and
// Escape full screen, P pause, M mute, and the modifier keys that begin a
// shortcut or open the menu).
bool isProgramKey(int qtKey);
// Qt's portable name of the key ("Left", "Space", "A"); empty for 0.
std::string keyName(int qtKey);
// The key of a name, or 0.
int keyOfName(const std::string& name);

} // namespace vk
