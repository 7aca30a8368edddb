// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key state that the game reads, fed from the window's key events
// through the player's key bindings. Presses and releases are counted per
// key, so that a game key with two keys (main Return and keypad Enter both
// start) is up only when both are up.
//
// The game polls the keys once per tick. A key pressed since the last query
// answers "down" once even when it was released again before that query, as
// the key-state call the game was written for did, so that a quick tap
// between two polls is not lost.

#include "core/seams/KeySource.h"

#include "platform/qt/KeyBindings.h"

#include <array>
#include <cstddef>
#include <optional>

namespace vk {

class KeyState final : public KeySource {
public:
    bool isDown(Key key) const override
    {
        const bool answer = down[index(key)] != 0 || tapped[index(key)];
        tapped[index(key)] = false;
        return answer;
    }

    // Auto-repeated presses are to be left out by the caller: a held key is
    // one press.
    void press(int qtKey);
    void release(int qtKey);
    // Every key up: the window lost the focus and will not see the releases.
    void releaseAll();

    // The game key that a Qt key code stands for, if any: the player's
    // keys for the actions, and F1.
    std::optional<Key> gameKey(int qtKey) const;

    // Which keys drive the actions; every key reads up afterwards, until
    // pressed again.
    void setBindings(const KeyBindings& keys);
    const KeyBindings& bindings() const { return keyBindings; }

private:
    static constexpr std::size_t keyCount = 7;
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }

    // Physical keys held per game key, each counted once.
    std::array<unsigned, keyCount> down{};
    // Went down since the last query of the key.
    mutable std::array<bool, keyCount> tapped{};
    // Which Qt keys are held, by their place among the action's keys, so
    // that a release without its press (the press went to another window)
    // does not make the count wrap.
    std::array<std::array<bool, keysPerAction>, keyCount> held{};
    std::size_t place(int qtKey) const;
    KeyBindings keyBindings = KeyBindings::defaults();
};

} // namespace vk
