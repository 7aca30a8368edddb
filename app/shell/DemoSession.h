// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's demos: a game recorded with --record, one played back with
// --playdemo, or both at once (the recording of a replay is the demo
// again). It reads the demo and checks the recording's folder before the
// first game, stands between the game and the player's keys, wraps each
// new world as recorded or replayed, and says on stderr and in the exit
// status when a recorded game could not be kept.

#include "core/demo/DemoRecorder.h"
#include "core/demo/HeldKeys.h"
#include "core/demo/InputScript.h"
#include "core/engine/Game.h"
#include "core/seams/KeySource.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vk {

class DemoSession {
public:
    // `player` is not owned and outlives the session.
    explicit DemoSession(const KeySource& player);
    DemoSession(const DemoSession&) = delete;
    DemoSession& operator=(const DemoSession&) = delete;

    // Reads the demo (when `demoPath` is not empty) and prepares the
    // recording (when `recordPath` is not empty). Nothing with the exit
    // status to end with; the reason is on stderr.
    std::optional<int> start(const std::string& demoPath, const std::string& recordPath);

    // A demo to play as the next game while the program runs (a run
    // watched from the portal's table), as --playdemo plays its demo: from
    // its seed, with its keys, counted as nobody's game. The game after it
    // is the player's again.
    void watch(demo::InputScript script);
    // The clock reading the next world must be built at: a watched demo's
    // seed, when one waits.
    std::optional<std::uint32_t> nextWorldSeed() const;

    // The demo's "# seed: N", if a demo is played and has one.
    std::optional<std::uint32_t> demoSeed() const;
    // What the game reads: the demo's keys while it plays, else the
    // player's, seen by the recorder when recording.
    const KeySource& gameKeys() const;

    // A world just built from clock reading `seed`, as the game is to
    // tick it. The first is the demo's, if there is one.
    std::unique_ptr<TickedWorld> wrap(std::unique_ptr<TickedWorld> world, Game& game, std::uint32_t seed);

    // Keeps the game being recorded; call it once the Game, whose world
    // ends the last tick, is gone. 0, or EXIT_FAILURE when any recorded
    // game was lost (each said so on stderr as it happened).
    int finish();

private:
    // Passes on the keys of whichever source is in use.
    class SwitchedKeys final : public KeySource {
    public:
        bool isDown(Key key) const override { return source->isDown(key); }
        const KeySource* source = nullptr;
    };

    bool keep(int game, const std::string& text, std::string& error) const;

    const KeySource& playerKeys;
    SwitchedKeys keys;
    demo::HeldKeys demoKeys;
    std::optional<demo::InputScript> demo;
    // Kept apart until the next world: the world still playing the last
    // demo reads that one to its end.
    std::optional<demo::InputScript> waiting;
    std::filesystem::path demoFile;
    bool demoPlayed = false;
    std::optional<demo::DemoRecorder> recorder;
    std::filesystem::path recordFirst;
    demo::DemoRecorder::GameWriter files;
};

} // namespace vk
