// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop program from its command line to its exit status. What the
// game world needs of the program comes in as seams, so that the program
// does not care which world it runs.

#include "core/engine/Game.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace vk {

class Clock;
class KeySource;
class Screen;
class SoundDevice;

struct ProgramSeams {
    std::function<std::unique_ptr<TickedWorld>(Game&, Screen&, Clock&)> makeWorld;
    // The device that every World opens; the program gives it the audio
    // output. Null for a world without sound.
    SoundDevice* sound = nullptr;
    // Where the game reads the keys.
    std::function<void(const KeySource*)> setKeySource;
    // The play time of every World of this run, in milliseconds.
    std::function<std::uint32_t()> playTime;
};

int runProgram(int argc, char** argv, const ProgramSeams& seams);

} // namespace vk
