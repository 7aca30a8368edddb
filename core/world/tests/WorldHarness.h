// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One game driven the way the program drives it: a Game on a virtual clock
// (every tick but the first drawn) into a Screen, with scripted keys, the
// fixture resources, and a recorder under the sound device. Helpers lay out
// boards by hand so that a test shows exactly the case it is about.

#include "core/engine/Game.h"
#include "core/engine/KeyboardController.h"
#include "core/engine/NumberDisplay.h"
#include "core/engine/TileMap.h"
#include "core/engine/testing/ScriptedKeys.h"
#include "core/graphics/ImageSet.h"
#include "core/redraw/RecordedScreen.h"
#include "core/seams/ResourceIds.h"
#include "core/sound/SoundDevice.h"
#include "core/sound/SoundEffect.h"
#include "core/sound/testing/RecordingAudio.h"
#include "core/world/Cells.h"
#include "core/world/DigitPanel.h"
#include "core/world/Ghost.h"
#include "core/world/Player.h"
#include "core/world/ProgramObjects.h"
#include "core/world/World.h"
#include "core/world/tests/FixtureResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vk::testing {

class WorldHarness : public ::testing::Test {
protected:
    explicit WorldHarness(std::uint32_t seed = 4242) : clock(seed)
    {
        objects.keyboard().setKeySource(&keys);
        objects.soundDevice().setBackend(&audio);
        objects.soundDevice().setPlayObserver([this](int id) { sounds.push_back(id); });
        game = std::make_unique<Game>(clock,
                                      [this](Game& g) { return std::make_unique<World>(g, screen, clock, objects); });
    }

    ImageSet& imageSet(int id) { return objects.imageSet(id); }
    SoundEffect& soundEffect(int id) { return objects.soundEffect(id); }

    World& world() { return dynamic_cast<World&>(game->currentWorld()); }
    Player& player() { return *world().player; }
    TileMap& board() { return *world().board; }

    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            game->tick();
    }

    // One tick with the key newly down, then released.
    void tap(Key key)
    {
        keys.press(key);
        tick();
        keys.release(key);
    }

    // From a new World to the first tick of play of level 1.
    void startPlaying()
    {
        tick();
        tap(Key::Space);
        tick();
    }

    // An empty board with no ghosts (they leave at the next purge).
    void clearBoard()
    {
        World& w = world();
        for (std::int32_t r = 0; r < boardCells; ++r) {
            for (std::int32_t c = 0; c < boardCells; ++c) {
                w.board->setCell(c, r, 0);
                w.contentsGrid->setCell(c, r, 0);
                w.damageGrid->setCell(c, r, 0);
            }
        }
        w.groups[Ghost::collisionGroup].forEach([](SceneObject& g) { g.dead = true; });
    }

    void placeBox(std::int32_t column, std::int32_t row, std::int32_t contents = 0, std::int32_t damage = 0,
                  std::int32_t tile = 1)
    {
        world().board->setCell(column, row, tile);
        world().contentsGrid->setCell(column, row, contents);
        world().damageGrid->setCell(column, row, damage);
    }

    void placePlayer(std::int32_t column, std::int32_t row, std::int32_t facing = 0)
    {
        player().setPosition(cellCentre(column), cellCentre(row));
        player().facing = facing;
    }

    // A ghost that is already dangerous, standing at the cell's centre.
    Ghost& addActiveGhost(std::int32_t column, std::int32_t row, std::int32_t direction)
    {
        auto ghost = std::make_unique<Ghost>(&imageSet(resource::ghost), world().gameContext());
        ghost->attachTo(world().board);
        ghost->hide();
        ghost->age = Ghost::activeAge;
        ghost->collidable = true;
        ghost->visible = true;
        ghost->direction = direction;
        ghost->setPosition(cellCentre(column), cellCentre(row), 100.0f);
        return *world().add(std::move(ghost));
    }

    template <class T>
    int countInLists()
    {
        int n = 0;
        world().objects.forEach([&n](SceneObject& o) {
            if (dynamic_cast<T*>(&o) != nullptr && !o.dead)
                ++n;
        });
        return n;
    }

    int boxesOnBoard()
    {
        const auto& cells = world().board->cells;
        return static_cast<int>(std::count_if(cells.begin(), cells.end(), [](std::int32_t v) { return v != 0; }));
    }

    int soundCount(int id) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), id)); }

    std::uint8_t pixelAt(int x, int y) const { return screen.pixels[y * Screen::screenWidth + x]; }

    RecordedScreen screen;
    VirtualClock clock;
    ScriptedKeys keys;
    RecordingAudio audio;
    std::vector<int> sounds;
    // After the recorder and the keys, which it uses until it goes.
    ProgramObjects objects{fixtureResources()};
    std::unique_ptr<Game> game;
};

} // namespace vk::testing
