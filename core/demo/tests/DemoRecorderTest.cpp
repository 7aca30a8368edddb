// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/demo/DemoRecorder.h"

#include "core/demo/InputScript.h"
#include "core/demo/ScriptWriter.h"
#include "core/files/testing/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace vk::demo {
namespace {

namespace fs = std::filesystem;

// A writer that keeps each game's text, or refuses the games it is told to.
struct KeptGames {
    std::map<int, std::string> texts;
    std::map<int, std::string> refusals;
    DemoRecorder::GameWriter writer()
    {
        return [this](int game, const std::string& text, std::string& error) {
            if (const auto refused = refusals.find(game); refused != refusals.end()) {
                error = refused->second;
                return false;
            }
            texts[game] = text;
            return true;
        };
    }
};

InputScript parsed(const std::string& text)
{
    std::istringstream in(text);
    std::string error;
    std::optional<InputScript> script = InputScript::parse(in, error);
    EXPECT_TRUE(script) << error << "\n" << text;
    return script ? *script : InputScript{};
}

TEST(DemoRecorder, TheUndrawnTicksReadBackAsTheyRan)
{
    // '.' a tick that ran late and undrawn, 'D' a drawn one.
    const char* const patterns[] = {".DDDDD", "..DD.D...", "DDDD", "D.D.D.", "......", "."};
    for (const std::string pattern : patterns) {
        HeldKeys keys;
        KeptGames kept;
        {
            DemoRecorder recorder(keys, kept.writer());
            recorder.gameBuilt(5);
            for (const char tick : pattern)
                recorder.tickRan(tick == 'D');
        }
        ASSERT_EQ(kept.texts.count(1), 1u) << pattern;
        const InputScript script = parsed(kept.texts[1]);
        EXPECT_TRUE(script.recordsDrawing());
        EXPECT_EQ(script.seed(), 5u);
        EXPECT_EQ(script.lastTick(), pattern.size() - 1) << pattern;
        std::string replayed;
        for (std::size_t t = 0; t < pattern.size(); ++t)
            replayed += script.drawnAt(t) ? 'D' : '.';
        EXPECT_EQ(replayed, pattern);
    }
}

// The browser takes the game so far in the middle of a late run: the text
// is a whole script of the ticks so far, and taking it changes nothing of
// what follows.
TEST(ScriptWriter, TheGameSoFarIsAWholeScriptAndTakingItChangesNothing)
{
    ScriptWriter writer("in a test");
    EXPECT_EQ(writer.text(), "");
    writer.begin(9);
    const KeyMask right = keyBit(Key::Right);
    writer.tickRan(right, false);
    writer.tickRan(right, true);
    writer.tickRan(right, false);
    writer.tickRan(right, false);
    const std::string soFar = writer.text();
    EXPECT_EQ(writer.text(), soFar);
    const InputScript early = parsed(soFar);
    EXPECT_EQ(early.lastTick(), 3u);
    EXPECT_FALSE(early.drawnAt(2));
    EXPECT_FALSE(early.drawnAt(3));
    writer.tickRan(keyBit(Key::F1), true);
    InputScript later = parsed(writer.text());
    EXPECT_EQ(later.lastTick(), 4u);
    EXPECT_TRUE(later.drawnAt(4));
    EXPECT_FALSE(later.drawnAt(3));
    // F1 belongs to the program's loop, not to the game.
    EXPECT_EQ(later.keysAt(4), KeyMask{0});
}

TEST(DemoRecorder, TheLastTickEndsTheScriptThoughNoKeyChanged)
{
    HeldKeys keys;
    KeptGames kept;
    {
        DemoRecorder recorder(keys, kept.writer());
        recorder.gameBuilt(1);
        for (int t = 0; t < 50; ++t) {
            keys.set(t >= 2 ? keyBit(Key::Right) : KeyMask{0});
            (void)recorder.isDown(Key::Right);
            recorder.tickRan(true);
        }
    }
    const std::string& text = kept.texts[1];
    EXPECT_NE(text.find("\n2 R\n49 R\n"), std::string::npos) << text;
    EXPECT_EQ(parsed(text).lastTick(), 49u);
}

TEST(DemoRecorder, ALostGameIsCountedAndTheNextStillKept)
{
    HeldKeys keys;
    KeptGames kept;
    kept.refusals[1] = "disk full";
    DemoRecorder recorder(keys, kept.writer());
    recorder.gameBuilt(1);
    recorder.tickRan(true);
    recorder.gameBuilt(2);
    recorder.tickRan(true);
    EXPECT_TRUE(recorder.finish());
    EXPECT_EQ(recorder.gamesLost(), 1);
    EXPECT_EQ(recorder.gamesWritten(), 1);
    EXPECT_EQ(recorder.lastError(), "disk full");
    EXPECT_EQ(kept.texts.count(2), 1u);
    // Nothing more to write: a second finish changes nothing.
    EXPECT_TRUE(recorder.finish());
    EXPECT_EQ(recorder.gamesWritten(), 1);
}

TEST(DemoRecorder, AFailedFileWriteLeavesTheFileThatWasThere)
{
    const fs::path dir = fs::temp_directory_path() / ("vk-demo-recorder-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path path = dir / "game.keys";
    std::ofstream(path) << "an older demo\n";
    HeldKeys keys;
    DemoRecorder recorder(keys, path);
    recorder.gameBuilt(3);
    for (int t = 0; t < 200; ++t) {
        keys.set(t % 2 == 0 ? keyBit(Key::Up) : keyBit(Key::Down));
        (void)recorder.isDown(Key::Up);
        (void)recorder.isDown(Key::Down);
        recorder.tickRan(t % 3 != 0);
    }
    {
        const vk::testing::FileSizeLimit fullDisk(100);
        EXPECT_FALSE(recorder.finish());
    }
    EXPECT_EQ(recorder.gamesLost(), 1);
    EXPECT_NE(recorder.lastError().find(path.string()), std::string::npos) << recorder.lastError();
    std::ifstream in(path);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "an older demo\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

// A game is recorded in memory whether or not it goes to a file; a bound
// keeps that memory small: a game grown past it is given up, and the next
// game is recorded as ever.
TEST(DemoRecorder, AGameGrownPastTheBoundIsGivenUpAndTheNextKept)
{
    constexpr std::size_t bound = 200;
    HeldKeys keys;
    KeptGames kept;
    DemoRecorder recorder(keys, kept.writer(), bound);
    EXPECT_EQ(recorder.currentGame(), 0);
    recorder.gameBuilt(3);
    EXPECT_EQ(recorder.currentGame(), 1);
    // Every tick a key change: a line each.
    for (int t = 0; t < 100 && recorder.currentGame() == 1; ++t) {
        keys.set(t % 2 == 0 ? keyBit(Key::Right) : KeyMask{0});
        (void)recorder.isDown(Key::Right);
        recorder.tickRan(true);
    }
    EXPECT_EQ(recorder.currentGame(), 0);
    EXPECT_EQ(recorder.gamesGivenUp(), 1);
    EXPECT_EQ(recorder.textSoFar(), "");

    recorder.gameBuilt(4);
    EXPECT_EQ(recorder.currentGame(), 2);
    keys.set(keyBit(Key::Space));
    (void)recorder.isDown(Key::Space);
    recorder.tickRan(false);
    recorder.held(3);
    const std::string soFar = recorder.textSoFar();
    EXPECT_TRUE(recorder.finish());
    EXPECT_EQ(kept.texts.count(1), 0u);
    ASSERT_EQ(kept.texts.count(2), 1u);
    // What the game so far was is what the writer got.
    EXPECT_EQ(kept.texts[2], soFar);
    EXPECT_EQ(parsed(soFar).seed(), 4u);
    EXPECT_EQ(recorder.gamesLost(), 0);
}

} // namespace
} // namespace vk::demo
