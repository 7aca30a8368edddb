// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the objects of a running game reach of their World: the program's
// objects (keyboard, pictures, sounds), the score, the digit panel, the
// random numbers, and the level's board and player, which change with every
// level start. The World owns it and keeps it current;
// the objects borrow it for as long as they live, which is never longer
// than the World.

namespace vk {

class Counter;
class DigitPanel;
class Player;
class ProgramObjects;
class Random;
class TileMap;

struct GameContext {
    ProgramObjects* program = nullptr;
    Counter* score = nullptr;
    DigitPanel* digitPanel = nullptr;
    Random* random = nullptr;
    TileMap* board = nullptr;
    Player* player = nullptr;
};

} // namespace vk
