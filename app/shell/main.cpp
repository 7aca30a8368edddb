// SPDX-License-Identifier: GPL-3.0-or-later
// The one place that names the game world: the program around it runs any
// world through the Game.

#include "core/world/ProgramObjects.h"
#include "core/world/World.h"

#include "app/shell/Program.h"

#include "resources/EmbeddedResources.h"

int main(int argc, char** argv)
{
    // Outlives every World and the program's window.
    vk::ProgramObjects objects(vk::embeddedResourceSource());
    vk::ProgramSeams seams;
    seams.makeWorld = [&objects](vk::Game& game, vk::Screen& screen, vk::Clock& clock) {
        return std::make_unique<vk::World>(game, screen, clock, objects);
    };
    seams.sound = &objects.soundDevice();
    seams.setKeySource = [&objects](const vk::KeySource* keys) { objects.keyboard().setKeySource(keys); };
    seams.playTime = [&objects] { return objects.playTimes.total; };
    return vk::runProgram(argc, argv, seams);
}
