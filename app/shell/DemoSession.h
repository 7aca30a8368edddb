// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's demos: a game recorded with --record, one played back with
// --playdemo, or both at once (the recording of a replay is the demo
// again). It reads the demo and checks the recording's folder before the
// first game, stands between the game and the player's keys, wraps each
// new world as recorded or replayed, and says on stderr and in the exit
// status when a recorded game could not be kept.
//
// With --record or without, every game is recorded in memory, so that the
// game of the best score can go to the portal with its registration. What
// it keeps is bounded: without --record, a game whose text grows past the
// limit is given up (the portal would refuse it anyway), and the best
// game's copy is kept only within the limit.

#include "core/demo/DemoRecorder.h"
#include "core/demo/HeldKeys.h"
#include "core/demo/InputScript.h"
#include "core/engine/Game.h"
#include "core/seams/KeySource.h"

#include "app/shell/PlayedGames.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vk {

// As much recording text as a portal takes inflated: a game of hours.
inline constexpr std::size_t keptRecordingBytes = 2 * 1024 * 1024;

class DemoSession final : public PlayedGames {
public:
    // `player` is not owned and outlives the session.
    explicit DemoSession(const KeySource& player, std::size_t keptBytes = keptRecordingBytes);
    // The recorder's last game is written while the rest is still here.
    ~DemoSession() override { recorder.reset(); }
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

    // A replayed demo is nobody's game: it never becomes the best one.
    void bestScoreSet() override;
    std::optional<std::string> bestGameRecording(std::string& why) const override;

private:
    // Passes on the keys of whichever source is in use.
    class SwitchedKeys final : public KeySource {
    public:
        bool isDown(Key key) const override { return source->isDown(key); }
        const KeySource* source = nullptr;
    };

    bool keep(int game, const std::string& text, std::string& error);
    void keepBestGame(int game, const std::string& text);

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
    std::size_t keptLimit;
    // The game the demo played, and the one of the best score (by their
    // numbers from 1), with its text once it has ended.
    int replayedGame = 0;
    int bestGame = 0;
    std::optional<std::string> bestText;
    bool bestTooLong = false;
};

} // namespace vk
