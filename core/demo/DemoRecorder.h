// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records the games played in the window as key scripts that the headless
// runner replays tick for tick: the clock reading each game was built (and
// seeded) at, the keys the game saw at each tick, and the holds of the
// dialogs. It stands between the game's key reading and the real keys and
// notes what each tick's poll was told, and which ticks ran undrawn.
//
// The recorder makes each game's text; a writer keeps it. The file writer
// puts one file per game in place whole or not at all: the first game at
// the path given, later ones at the path with -2, -3, ... before its
// extension.

#include "core/demo/HeldKeys.h"
#include "core/demo/ScriptWriter.h"
#include "core/seams/Clock.h"
#include "core/seams/KeySource.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vk::demo {

class DemoRecorder final : public KeySource {
public:
    // Keeps the n-th game's (from 1) script; false with `error` saying why
    // it was lost.
    using GameWriter = std::function<bool(int game, const std::string& text, std::string& error)>;

    // `keys` is not owned and must outlive the recorder. A game whose text
    // grows past `keptBytes` (0: no limit) is given up: it reaches no
    // writer, and its memory is freed at once.
    DemoRecorder(const KeySource& keys, GameWriter writer, std::size_t keptBytes = 0);
    // Each game to its file (pathFor).
    DemoRecorder(const KeySource& keys, std::filesystem::path path);
    ~DemoRecorder() override;
    DemoRecorder(const DemoRecorder&) = delete;
    DemoRecorder& operator=(const DemoRecorder&) = delete;

    bool isDown(Key key) const override;

    // A new game was built at this clock reading: the one before is written.
    void gameBuilt(std::uint32_t seed);
    // A tick of the current game begins, and with it the one before ends:
    // the keys a tick reads are all read from its start.
    void tickBegins();
    // The tick in progress was drawn.
    void tickDrawn() { openTickDrawn = true; }
    // The tick in progress, if any, has ended.
    void tickEnds();
    // A whole tick of the current game has run, drawn or not.
    void tickRan(bool drawn)
    {
        tickBegins();
        if (drawn)
            tickDrawn();
        tickEnds();
    }
    // After the last tick, which ends, the game stands still for `ticks`
    // ticks.
    void held(std::uint32_t ticks);
    // Writes the current game, if any; false when a file could not be written.
    bool finish();

    // The n-th game (from 1) is being recorded; 0 before the first and
    // while a given-up game goes on.
    int currentGame() const { return script.isRecording() ? games : 0; }
    // The whole text of the current game so far, the tick in progress
    // with it, as a writer would get it if the game ended now.
    std::string textSoFar() const;
    int gamesGivenUp() const { return givenUp; }

    // Where the n-th game (from 1) goes.
    static std::filesystem::path pathFor(const std::filesystem::path& first, int game);
    // A writer of files at pathFor(first, n).
    static GameWriter filesAt(std::filesystem::path first);
    int gamesWritten() const { return written; }
    int gamesLost() const { return lost; }
    // Why the last game lost was, empty if none was.
    const std::string& lastError() const { return failure; }

private:
    const KeySource& source;
    GameWriter writer;
    void giveUpWhenTooLong();

    ScriptWriter script{"in the window"};
    std::size_t limit = 0;
    mutable KeyMask seen = 0;
    bool tickOpen = false;
    bool openTickDrawn = false;
    int games = 0;
    int written = 0;
    int lost = 0;
    int givenUp = 0;
    std::string failure;
};

// Passes the readings of a clock through and keeps the first one after
// watch(): a new World seeds its random numbers from its first reading.
class SeedWatchingClock final : public Clock {
public:
    explicit SeedWatchingClock(Clock& clock) : inner(clock) {}
    std::uint32_t now() override
    {
        const std::uint32_t reading = inner.now();
        if (watching) {
            watching = false;
            caught = reading;
        }
        return reading;
    }
    void sleep(std::uint32_t milliseconds) override { inner.sleep(milliseconds); }
    void watch()
    {
        watching = true;
        caught.reset();
    }
    std::optional<std::uint32_t> seen() const { return caught; }

private:
    Clock& inner;
    bool watching = false;
    std::optional<std::uint32_t> caught;
};

} // namespace vk::demo
