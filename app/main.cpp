// The one place that names the game world: the program around it runs any
// world through the Game.

#include "engine/KeyboardController.h"
#include "app/Program.h"
#include "world/ProgramObjects.h"
#include "world/World.h"

int main(int argc, char** argv)
{
    vk::ProgramSeams seams;
    seams.makeWorld = [](vk::Game& game, vk::Screen& screen, vk::Clock& clock) {
        return std::make_unique<vk::World>(game, screen, clock);
    };
    seams.sound = &vk::soundDevice();
    seams.setKeySource = [](const vk::KeySource* keys) { vk::keyboard().setKeySource(keys); };
    seams.playTime = [] { return vk::totalPlayTime; };
    return vk::runProgram(argc, argv, seams);
}
