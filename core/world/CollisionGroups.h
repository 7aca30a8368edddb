// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The collision groups of the game's objects and the pairs that are tested:
// a group is a bit of an object's collisionBits and one of the Scene's group
// lists.

#include <cstdint>

namespace vk {

struct CollisionGroup {
    enum : std::int32_t {
        board = 0, // the board and the box remnants: never tested
        ghosts = 1,
        slidingBoxes = 2,
        cherries = 4,
        digits = 9,
        player = 15,
    };
};

// The bit of collisionBits that a touch of the group sets.
inline constexpr std::uint32_t groupBit(std::int32_t group) { return 1u << static_cast<std::uint32_t>(group); }

} // namespace vk
