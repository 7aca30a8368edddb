// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/sim/TraceLine.h"

#include "core/engine/Game.h"
#include "core/engine/TileMap.h"
#include "core/world/BoxRemnant.h"
#include "core/world/Cherry.h"
#include "core/world/Digit.h"
#include "core/world/DigitPanel.h"
#include "core/world/Ghost.h"
#include "core/world/Player.h"
#include "core/world/SlidingBox.h"
#include "core/world/World.h"

#include <algorithm>

namespace vk::sim {

namespace {

// Writes the state of a game as one JSON object, with nested values appended to the same string. A
// JsonObject puts its opening brace there when constructed and its closing one when destroyed, so
// C++ scopes decide where an object ends, and a nested one must be gone before its parent writes
// another member. traceLine() reads the members in a fixed order, which lets two lines be compared
// as plain strings. The grids come last, and only on request.
class JsonObject {
public:
    explicit JsonObject(std::string& output) : out(output) { out.push_back('{'); }
    ~JsonObject() { out.push_back('}'); }
    JsonObject(const JsonObject&) = delete;
    JsonObject& operator=(const JsonObject&) = delete;

    JsonObject& field(const char* name, std::int64_t value)
    {
        key(name);
        out += std::to_string(value);
        return *this;
    }
    JsonObject& flag(const char* name, bool value)
    {
        key(name);
        out += value ? "true" : "false";
        return *this;
    }
    // Opens a nested value; the caller writes it.
    std::string& raw(const char* name)
    {
        key(name);
        return out;
    }

private:
    void key(const char* name)
    {
        // The comma goes before each key but the first, so nothing has to be trimmed at the end:
        // {"a":1,"b":2}.
        if (!first)
            out.push_back(',');
        first = false;
        out.push_back('"');
        // The name is copied without escaping, so it must hold no quotes, backslashes or control
        // characters.
        out += name;
        out += "\":";
    }

    std::string& out;
    bool first = true;
};

// Rows are the outer arrays, though cellAt() takes the column first: rows 1 2 and 3 4 become
// [[1,2],[3,4]]. A null grid gives [].
void writeGrid(std::string& out, const TileMap* grid)
{
    out.push_back('[');
    for (std::int32_t r = 0; grid != nullptr && r < grid->rows; ++r) {
        out += r == 0 ? "[" : ",[";
        for (std::int32_t c = 0; c < grid->columns; ++c) {
            if (c != 0)
                out.push_back(',');
            out += std::to_string(grid->cellAt(c, r));
        }
        out.push_back(']');
    }
    out.push_back(']');
}

// The cast also matches classes derived from T, so such objects are counted too.
template <class T>
std::int64_t countOf(const World& world)
{
    std::int64_t n = 0;
    world.objects.forEach([&n](SceneObject& o) {
        if (dynamic_cast<T*>(&o) != nullptr)
            ++n;
    });
    return n;
}

} // namespace

std::string traceLine(std::uint64_t tick, const Game& game, World& world, const std::vector<int>& sounds,
                      bool withGrids)
{
    std::string out;
    out.reserve(512);
    {
        // This scope must end before the return: the destructor adds the last brace, which could
        // come too late for the returned string.
        JsonObject line(out);
        line.field("tick", static_cast<std::int64_t>(tick))
            .field("phase", world.phase)
            .field("ticksInPhase", world.ticksInPhase)
            .flag("frozen", world.frozen)
            .field("holdCount", world.holdTicksLeft())
            .flag("finished", world.finished)
            .flag("gameOver", game.gameOver)
            .field("score", world.shownScore())
            .field("lives", world.shownLives())
            .field("level", world.shownLevel())
            .field("digitCount", world.digitPanel->digitCount)
            .field("character", world.character);
        const auto& cells = world.board->cells;
        // Each non-zero cell counts as one, whatever its value.
        line.field("boxes", std::count_if(cells.begin(), cells.end(), [](std::int32_t v) { return v != 0; }));
        {
            std::string& p = line.raw("player");
            JsonObject player(p);
            const Player& pl = *world.player;
            player.field("x", pl.ix)
                .field("y", pl.iy)
                .field("facing", pl.facing)
                .flag("walking", pl.walking)
                .flag("hit", pl.hit);
        }
        std::string& g = line.raw("ghosts");
        g.push_back('[');
        // The array needs its own comma flag, since a JsonObject separates only its own members.
        bool firstGhost = true;
        world.groups[Ghost::collisionGroup].forEach([&](SceneObject& o) {
            const auto* ghost = dynamic_cast<const Ghost*>(&o);
            // Other objects in the group are passed over before the comma is written, so they
            // leave no gap in the array.
            if (ghost == nullptr)
                return;
            if (!firstGhost)
                g.push_back(',');
            firstGhost = false;
            JsonObject one(g);
            one.field("x", ghost->ix)
                .field("y", ghost->iy)
                .field("age", ghost->age)
                .flag("visible", ghost->visible)
                .flag("collidable", ghost->collidable)
                .field("direction", ghost->direction);
        });
        g.push_back(']');
        line.field("slidingBoxes", countOf<SlidingBox>(world))
            .field("digits", countOf<Digit>(world))
            .field("cherries", countOf<Cherry>(world))
            .field("remnants", countOf<BoxRemnant>(world));
        std::string& s = line.raw("sounds");
        s.push_back('[');
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            if (i != 0)
                s.push_back(',');
            s += std::to_string(sounds[i]);
        }
        s.push_back(']');
        if (withGrids) {
            writeGrid(line.raw("board"), world.board);
            writeGrid(line.raw("contents"), world.contentsGrid.get());
            writeGrid(line.raw("damage"), world.damageGrid.get());
        }
    }
    return out;
}

} // namespace vk::sim
