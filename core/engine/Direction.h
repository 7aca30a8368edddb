// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four directions, numbered as everywhere in the game: 0 right, 1 down,
// 2 left, 3 up, clockwise. Stored as plain integers, so the names convert to
// std::int32_t.

#include <cstdint>

namespace vk {

struct Direction {
    enum : std::int32_t { none = -1, right = 0, down = 1, left = 2, up = 3 };
    static constexpr std::int32_t count = 4;
};

} // namespace vk
