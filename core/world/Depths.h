// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing depths of the game's objects: larger is further back and drawn
// first. Remnants and ghosts waiting to appear keep the depth every sprite
// starts with.

namespace vk {

struct Depth {
    static constexpr float board = 200.0f;
    static constexpr float sprite = 100.0f; // remnants, the level's ghosts
    static constexpr float slidingBox = 99.0f;
    static constexpr float item = 98.0f; // digits and cherries
    static constexpr float ghostFromBox = 97.0f;
    static constexpr float player = 96.0f;
};

} // namespace vk
