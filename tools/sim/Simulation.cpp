// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/sim/Simulation.h"

#include "core/demo/DemoWorlds.h"
#include "core/demo/HeldKeys.h"
#include "core/demo/InputScript.h"
#include "core/engine/Game.h"
#include "core/engine/KeyboardController.h"
#include "core/files/OutputFile.h"
#include "core/redraw/RecordedScreen.h"
#include "core/sound/SoundDevice.h"
#include "core/world/ProgramObjects.h"
#include "core/world/World.h"

#include "tools/qmx/PngFile.h"
#include "tools/sim/RandomBot.h"
#include "tools/sim/StopSignals.h"
#include "tools/sim/TraceLine.h"

#include "resources/EmbeddedResources.h"

#include <fstream>
#include <memory>
#include <ostream>
#include <vector>

namespace vk::sim {

namespace {

// Every reading is later than the one before by more than a tick, so the
// Game never waits and never draws.
class LateClock final : public Clock {
public:
    // The first reading is already two tick periods past `start`, since now() adds its step before
    // it returns.
    explicit LateClock(std::uint32_t start) : reading(start) {}
    std::uint32_t now() override { return reading += 2 * Game::tickPeriod; }
    void sleep(std::uint32_t milliseconds) override { reading += milliseconds; }

private:
    std::uint32_t reading;
};

// Copies the pixels and the palette being presented into an indexed image and writes it as PNG. On
// failure the reason goes to `errors` and the result is false.
bool writeFrame(const std::string& path, const Screen& screen, std::ostream& errors)
{
    qmx::IndexedImage image;
    image.width = static_cast<std::uint32_t>(screen.width);
    image.height = static_cast<std::uint32_t>(screen.height);
    image.pixels.assign(screen.pixels, screen.pixels + screen.pixelCount);
    for (const PaletteEntry& e : screen.paletteToPresent().entries())
        image.colours.push_back({e.red, e.green, e.blue});
    std::string error;
    if (!qmx::writeIndexedPng(path, image, std::nullopt, error)) {
        errors << "vindelkast-sim: " << path << ": " << error << '\n';
        return false;
    }
    return true;
}

} // namespace

int runSimulation(const SimOptions& options, std::ostream& errors, Drawing drawing)
{
    std::optional<demo::InputScript> script;
    if (!options.inputPath.empty()) {
        std::ifstream in(options.inputPath);
        if (!in) {
            errors << "vindelkast-sim: cannot read input file " << options.inputPath << '\n';
            return 2;
        }
        std::string error;
        script = demo::InputScript::parse(in, error);
        if (!script) {
            errors << "vindelkast-sim: " << options.inputPath << ": " << error << '\n';
            return 2;
        }
    }
    // Caught before the trace exists: an end asked for at any time after
    // leaves no temporary file behind.
    const StopSignals stopSignals;
    // The trace appears when the run is over, whole, or not at all.
    OutputFile trace;
    std::string traceError;
    if (!options.tracePath.empty() && !trace.open(options.tracePath, traceError)) {
        errors << "vindelkast-sim: cannot write trace file " << options.tracePath << ": " << traceError << '\n';
        return 2;
    }
    const std::uint64_t ticks = options.ticks ? *options.ticks : script ? script->lastTick() + 1 : defaultTicks;

    RecordedScreen screen;
    demo::HeldKeys keys;
    std::vector<int> sounds;
    ProgramObjects objects(embeddedResourceSource());
    objects.keyboard().setKeySource(&keys);
    objects.soundDevice().setPlayObserver([&sounds](int id) { sounds.push_back(id); });
    RandomBot bot(options.botSeed);
    // A game recorded in the window names its own seed.
    const std::uint32_t seed = !options.seedGiven && script && script->seed() ? *script->seed() : options.seed;
    VirtualClock aheadClock(seed);
    LateClock lateClock(seed);
    Clock& clock = drawing == Drawing::never ? static_cast<Clock&>(lateClock) : aheadClock;

    {
        // A script that says which ticks its recording drew is drawn so,
        // whatever this clock says; like its keys, its late ticks count
        // from its first line.
        World* current = nullptr;
        std::uint64_t t = 0;
        Game game(clock, [&](Game& g) -> std::unique_ptr<TickedWorld> {
            auto world = std::make_unique<World>(g, screen, clock, objects);
            current = world.get();
            if (script && script->recordsDrawing())
                return std::make_unique<demo::DrawnAsRecorded>(std::move(world), *script, t);
            return world;
        });
        for (; t < ticks; ++t) {
            if (const int signal = StopSignals::received(); signal != 0) {
                trace.discard();
                errors << "vindelkast-sim: stopped by signal " << signal << " before tick " << t
                       << (options.tracePath.empty() ? "\n" : "; no trace written\n");
                return stoppedStatus + signal;
            }
            if (script)
                keys.set(script->keysAt(t));
            else if (options.randomBot)
                keys.set(bot.nextKeys());
            game.tick();
            // As the desktop loop does after every tick: F1 asks for a new game.
            if (keys.isDown(Key::F1))
                game.newGameRequested = true;
            World& world = *current;
            // A dialog that was open in the window after this tick.
            if (script) {
                if (const std::uint32_t held = script->holdAfter(t); held > 0)
                    world.hold(held);
            }
            if (trace.isOpen())
                trace.write(traceLine(t, game, world, sounds, false) + '\n');
            sounds.clear();
            if (t + 1 == ticks && !options.dumpPath.empty()) {
                std::string error;
                if (!writeWholeFile(options.dumpPath, traceLine(t, game, world, sounds, true) + '\n', error)) {
                    errors << "vindelkast-sim: cannot write dump file " << options.dumpPath << ": " << error << '\n';
                    return 2;
                }
            }
        }
        // The palette in use belongs to the World: write while it lives.
        if (!options.framePath.empty() && !writeFrame(options.framePath, screen, errors))
            return 2;
    }
    if (trace.isOpen() && !trace.commit(traceError)) {
        errors << "vindelkast-sim: cannot write trace file " << options.tracePath << ": " << traceError << '\n';
        return 2;
    }
    return 0;
}

} // namespace vk::sim
