// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One JSON object describing the game after a tick, read from the running
// objects themselves.

#include <cstdint>
#include <string>
#include <vector>

namespace vk {
class Game;
class World;
} // namespace vk

namespace vk::sim {

// `sounds` are the ids played since the previous line. With `withGrids`
// the board, contents and damage grids are added as 10 x 10 arrays of rows.
std::string traceLine(std::uint64_t tick, const Game& game, World& world, const std::vector<int>& sounds,
                      bool withGrids);

} // namespace vk::sim
