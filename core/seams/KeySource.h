// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key-state seam: whether a key is down right now. The desktop program
// answers from the window's key events; tests from a script.

namespace vk {

enum class Key { Right, Down, Left, Up, Space, Return, F1 };

class KeySource {
public:
    virtual ~KeySource() = default;
    virtual bool isDown(Key key) const = 0;
};

} // namespace vk
