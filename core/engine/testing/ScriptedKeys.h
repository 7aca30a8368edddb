// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key states set by a test: every key is up until pressed.

#include "core/seams/KeySource.h"

#include <array>
#include <cstddef>

namespace vk {

class ScriptedKeys final : public KeySource {
public:
    bool isDown(Key key) const override { return down[index(key)]; }

    void press(Key key) { down[index(key)] = true; }
    void release(Key key) { down[index(key)] = false; }
    void setDown(Key key, bool isPressed) { down[index(key)] = isPressed; }
    void releaseAll() { down.fill(false); }

private:
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }

    std::array<bool, static_cast<std::size_t>(Key::F1) + 1> down{};
};

} // namespace vk
