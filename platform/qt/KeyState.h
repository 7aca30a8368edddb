// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key state that the game reads, fed from the window's key events.
// Presses and releases are counted per key, so that a key that Qt reports
// twice (main Return and keypad Enter both map to Return) is up only when
// both are up.
//
// The game polls the keys once per tick. A key pressed since the last query
// answers "down" once even when it was released again before that query, as
// the key-state call the game was written for did, so that a quick tap
// between two polls is not lost.

#include "core/seams/KeySource.h"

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

    // The game key that a Qt key code stands for, if any.
    static std::optional<Key> gameKey(int qtKey);

private:
    static constexpr std::size_t keyCount = 7;
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }

    // Physical keys held per game key, each counted once.
    std::array<unsigned, keyCount> down{};
    // Went down since the last query of the key.
    mutable std::array<bool, keyCount> tapped{};
    // Which Qt keys are held, so that a release without its press (the press
    // went to another window) does not make the count wrap.
    std::array<std::array<bool, 2>, keyCount> held{};
    static std::size_t variant(int qtKey);
};

} // namespace vk
