// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/DemoSession.h"

#include "core/demo/DemoWorlds.h"
#include "core/files/OutputFile.h"

#include "app/shell/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace vk {

namespace fs = std::filesystem;

namespace {

// Carries the demo, the recorder and the choice of keys from one game to the next. start() reads
// the demo and sets up the recorder, then wrap() takes each new world, numbers it with the
// recorder and points the shared key switch at the demo or the player. The recorder hands the text
// of a game back through keep(), which holds on to the best one and writes the file if asked.
// finish() comes last.
bool sameFile(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    // equivalent() needs files that exist, and sees through links and different spellings of a
    // path. A file not yet made is never the same.
    return fs::exists(a, error) && fs::exists(b, error) && fs::equivalent(a, b, error);
}

// Whether a file can be made in the folder of `path`: a temporary file
// beside it, made and removed again.
bool folderWritable(const fs::path& path, std::string& error)
{
    OutputFile probe;
    if (!probe.open(path.string(), error))
        return false;
    probe.discard();
    return true;
}

} // namespace

DemoSession::DemoSession(const KeySource& player, std::size_t keptBytes) : playerKeys(player), keptLimit(keptBytes)
{
    // The switch starts with no source, and reading a key through it would fail before this.
    keys.source = &playerKeys;
}

std::optional<int> DemoSession::start(const std::string& demoPath, const std::string& recordPath)
{
    if (!demoPath.empty()) {
        std::ifstream in(demoPath);
        // Stands as the reason when the file does not open, as parse() is not reached then.
        std::string error = "cannot be read";
        if (in)
            demo = demo::InputScript::parse(in, error);
        if (!demo) {
            std::fprintf(stderr, "vindelkast: %s: %s\n", demoPath.c_str(), error.c_str());
            return commandLineErrorStatus;
        }
        demoFile = demoPath;
    }
    // Holds `this`, which stays valid because the session cannot be copied.
    const auto writer = [this](int game, const std::string& text, std::string& error) {
        return keep(game, text, error);
    };
    if (recordPath.empty()) {
        recorder.emplace(keys, writer, keptLimit);
        return std::nullopt;
    }
    if (demo && sameFile(recordPath, demoFile)) {
        std::fprintf(stderr, "vindelkast: --record %s would write over the demo being played\n", recordPath.c_str());
        return commandLineErrorStatus;
    }
    // The player learns before the first game, not after the last, that
    // the games will not be kept; the game is still played.
    if (std::string error; !folderWritable(recordPath, error))
        std::fprintf(stderr, "vindelkast: --record %s: %s; the games played will not be kept\n", recordPath.c_str(),
                     error.c_str());
    recordFirst = recordPath;
    files = demo::DemoRecorder::filesAt(recordFirst);
    // The files are written as they always were, however long the game.
    recorder.emplace(keys, writer);
    return std::nullopt;
}

bool DemoSession::keep(int game, const std::string& text, std::string& error)
{
    // Comes before the file is written, so the best game's text is kept even if the file is not.
    keepBestGame(game, text);
    if (!files)
        return true;
    // start() compared only the first name. Recording to demo.txt while playing demo-2.txt would
    // reach the demo with game 2.
    const fs::path path = demo::DemoRecorder::pathFor(recordFirst, game);
    bool kept = false;
    if (demo && sameFile(path, demoFile))
        error = path.string() + ": is the demo being played";
    else
        kept = files(game, text, error);
    if (!kept)
        std::fprintf(stderr, "vindelkast: a recorded game was lost: %s\n", error.c_str());
    return kept;
}

void DemoSession::watch(demo::InputScript script) { waiting = std::move(script); }

std::optional<std::uint32_t> DemoSession::nextWorldSeed() const { return waiting ? waiting->seed() : std::nullopt; }

std::optional<std::uint32_t> DemoSession::demoSeed() const { return demo ? demo->seed() : std::nullopt; }

const KeySource& DemoSession::gameKeys() const
{
    // The recorder exists only after start(), so a reference taken earlier would bypass it.
    if (recorder)
        return *recorder;
    return keys;
}

std::unique_ptr<TickedWorld> DemoSession::wrap(std::unique_ptr<TickedWorld> world, Game& game, std::uint32_t seed)
{
    if (recorder) {
        // Must come before currentGame() is read below, so that the number noted for a replay is
        // this game's.
        recorder->gameBuilt(seed);
        world = std::make_unique<demo::RecordedWorld>(std::move(world), *recorder);
    }
    if (waiting) {
        demo = std::move(waiting);
        // An optional that was moved from still counts as filled; without the reset the next game
        // would be taken for a watched demo again.
        waiting.reset();
        demoPlayed = false;
    }
    // The demo is the first game; a new game after it is the player's.
    if (demo && !demoPlayed) {
        demoPlayed = true;
        replayedGame = recorder ? recorder->currentGame() : 0;
        keys.source = &demoKeys;
        return std::make_unique<demo::ReplayedWorld>(std::move(world), *demo, demoKeys, game);
    }
    keys.source = &playerKeys;
    return world;
}

void DemoSession::bestScoreSet()
{
    if (!recorder)
        return;
    const int game = recorder->currentGame();
    // Without the test for 0, a game with no number would match a replayedGame that is still 0.
    if (game != 0 && game == replayedGame)
        return;
    bestGame = game;
    // The text held so far belongs to an earlier best game. The new one arrives through
    // keepBestGame() when this game ends.
    bestText.reset();
    // A game given up for its length is over the limit already.
    bestTooLong = game == 0;
}

void DemoSession::keepBestGame(int game, const std::string& text)
{
    // Called for each game the recorder hands over; all but the best one stop here.
    if (game == 0 || game != bestGame)
        return;
    if (text.size() > keptLimit) {
        bestTooLong = true;
        return;
    }
    bestText = text;
}

std::optional<std::string> DemoSession::bestGameRecording(std::string& why) const
{
    if (bestText)
        return bestText;
    // The best game may still be running, so its text is read from the recorder as it stands. Past
    // the limit, control falls through to the message at the end.
    if (bestGame != 0 && recorder && recorder->currentGame() == bestGame) {
        std::string text = recorder->textSoFar();
        if (text.size() <= keptLimit)
            return text;
    } else if (bestGame == 0 && !bestTooLong) {
        why = "no game of this run set the best score";
        return std::nullopt;
    }
    why = "the game was too long to keep (more than " + std::to_string(keptLimit / 1024) + " KiB of recording)";
    return std::nullopt;
}

int DemoSession::finish()
{
    if (!recorder)
        return EXIT_SUCCESS;
    // Has to come before the count is read, as the last game may be lost in this very step.
    recorder->finish();
    return recorder->gamesLost() > 0 ? EXIT_FAILURE : EXIT_SUCCESS;
}

} // namespace vk
