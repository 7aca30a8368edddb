// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game in play at a chosen level, for the drawn-tick benchmarks: the
// player standing still or walking a fixed key script, on a screen of the
// benchmark's choosing. The virtual clock is always early, so every tick
// is drawn, and the tries never run out.

#include "core/demo/HeldKeys.h"
#include "core/engine/Game.h"
#include "core/engine/NumberDisplay.h"
#include "core/graphics/Screen.h"
#include "core/seams/Clock.h"
#include "core/world/ProgramObjects.h"
#include "core/world/World.h"

#include "resources/EmbeddedResources.h"

#include <cstdint>
#include <memory>

namespace vk::bench {

enum Gait { standing, walking };

// The walk: round a square, a few cells a side; boxes and walls in the way
// stop the player for a while, as they stop a player at the keys.
constexpr int walkSide = 16;
inline demo::KeyMask walkKeys(std::int64_t tick)
{
    static constexpr Key sides[] = {Key::Right, Key::Down, Key::Left, Key::Up};
    return demo::keyBit(sides[(tick / walkSide) % 4]);
}

class PlayAtLevel {
public:
    PlayAtLevel(Screen& screen, std::int32_t levelNumber, Gait how) : gait(how)
    {
        objects.keyboard().setKeySource(&keys);
        game = std::make_unique<Game>(
            clock, [this, &screen](Game& g) { return std::make_unique<World>(g, screen, clock, objects); });
        game->tick();                                // the title screen
        world().levelDisplay().set(levelNumber + 1); // counters hold the shown value plus one
        keys.set(demo::keyBit(Key::Space));
        game->tick();
        keys.set(0);
        for (int k = 0; k < 3; ++k)
            game->tick();
    }
    ~PlayAtLevel() { objects.keyboard().setKeySource(nullptr); }
    PlayAtLevel(const PlayAtLevel&) = delete;
    PlayAtLevel& operator=(const PlayAtLevel&) = delete;

    World& world() { return dynamic_cast<World&>(game->currentWorld()); }
    bool inPlay() { return world().phase == World::phasePlay; }

    void tick()
    {
        if (gait == walking)
            keys.set(walkKeys(ticks++));
        game->tick();
        // Caught or not, the game goes on.
        if (world().shownLives() < 2)
            world().livesDisplay().set(4);
    }

private:
    Gait gait;
    std::int64_t ticks = 0;
    demo::HeldKeys keys;
    ProgramObjects objects{embeddedResourceSource()};
    VirtualClock clock{1000};
    std::unique_ptr<Game> game;
};

} // namespace vk::bench
