// SPDX-License-Identifier: GPL-3.0-or-later
// A demo handed to the running program (a run watched from the portal's
// table) is played as the next game, as --playdemo plays its demo: its
// keys instead of the player's, from its seed, as nobody's game, and the
// game after it is the player's again. And every game is recorded in
// memory for the portal, with or without --record, the game of the best
// score at hand afterwards.

#include "app/shell/DemoSession.h"

#include "core/demo/InputScript.h"
#include "core/engine/Game.h"
#include "core/engine/testing/ScriptedKeys.h"
#include "core/seams/Clock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace vk {
namespace {

// Notes the Right key as the game reads it on each tick.
class KeyLog final : public TickedWorld {
public:
    KeyLog(const KeySource& keys, std::string& into) : read(keys), log(into) {}
    void preTick() override { log += read.isDown(Key::Right) ? 'R' : '-'; }
    void updatePhase() override {}
    void render() override {}
    bool isFinished() const override { return false; }
    bool isFrozen() const override { return false; }
    bool showsTitle() const override { return false; }
    void hold(std::uint32_t) override {}

private:
    const KeySource& read;
    std::string& log;
};

demo::InputScript script(const std::string& text)
{
    std::istringstream in(text);
    std::string error;
    auto parsed = demo::InputScript::parse(in, error);
    EXPECT_TRUE(parsed) << error;
    return std::move(*parsed);
}

struct Watching : ::testing::Test {
    ScriptedKeys player;
    DemoSession session{player};
    VirtualClock clock;
    std::string log;
    std::vector<bool> replays;
    Game game{clock, [this](Game& g) {
                  auto world = session.wrap(std::make_unique<KeyLog>(session.gameKeys(), log), g, 0);
                  replays.push_back(world->isReplay());
                  return world;
              }};

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(Game::tickPeriod);
            game.tick();
        }
    }
};

TEST_F(Watching, TheNextGameIsTheDemoWithItsKeysAndTheOneAfterItThePlayers)
{
    ASSERT_FALSE(session.start("", ""));
    player.press(Key::Right);
    ticks(2);
    EXPECT_EQ(log, "RR");
    EXPECT_FALSE(session.nextWorldSeed());

    session.watch(script("# seed: 4242\n0 -\n2 R\n4 -\n"));
    EXPECT_EQ(session.nextWorldSeed(), 4242u);
    // The player holds Right throughout; the demo steers.
    game.newGameRequested = true;
    log.clear();
    ticks(5);
    EXPECT_EQ(log, "--RR-");
    EXPECT_FALSE(session.nextWorldSeed());
    // Its last tick has run: the next world is the player's again.
    ticks(2);
    EXPECT_EQ(log, "--RR-RR");
    EXPECT_EQ(replays, (std::vector<bool>{false, true, false}));
}

TEST_F(Watching, ADemoWatchedWhileOneIsPlayingWaitsForTheNextWorld)
{
    ASSERT_FALSE(session.start("", ""));
    session.watch(script("# seed: 1\n0 R\n9 -\n"));
    game.newGameRequested = true;
    ticks(2);
    session.watch(script("# seed: 2\n0 -\n9 R\n"));
    EXPECT_EQ(session.nextWorldSeed(), 2u);
    // The demo under way still reads its own keys.
    ticks(2);
    EXPECT_EQ(log, "RRRR");
    game.newGameRequested = true;
    log.clear();
    ticks(2);
    EXPECT_EQ(log, "--");
    EXPECT_EQ(replays, (std::vector<bool>{false, true, true}));
}

// Reads every key in its preTick, as the game's controller does.
class KeyReadingWorld final : public TickedWorld {
public:
    explicit KeyReadingWorld(const KeySource& source) : keys(source) {}
    void preTick() override
    {
        for (const Key key : {Key::Right, Key::Down, Key::Left, Key::Up, Key::Space, Key::Return})
            (void)keys.isDown(key);
    }
    void updatePhase() override {}
    void render() override {}
    bool isFinished() const override { return false; }
    bool isFrozen() const override { return false; }
    bool showsTitle() const override { return false; }
    void hold(std::uint32_t) override {}

private:
    const KeySource& keys;
};

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A session and the Game it serves, played tick by tick.
struct Played {
    explicit Played(std::size_t bound = keptRecordingBytes) : session(player, bound) {}

    void start(const std::string& demo, const std::string& record)
    {
        ASSERT_FALSE(session.start(demo, record));
        game.emplace(clock, [this](Game& g) {
            return session.wrap(std::make_unique<KeyReadingWorld>(session.gameKeys()), g, clock.now());
        });
    }
    // Ticks with these keys; `late` ticks come after the machine stood.
    void play(int ticks, demo::KeyMask keys, bool late = false)
    {
        player.set(keys);
        for (int i = 0; i < ticks; ++i) {
            if (late)
                clock.advance(100);
            game->tick();
        }
    }
    void newGame()
    {
        game->newGameRequested = true;
        play(1, 0);
    }
    std::optional<std::string> best()
    {
        why.clear();
        return session.bestGameRecording(why);
    }

    demo::HeldKeys player;
    DemoSession session;
    VirtualClock clock{5000};
    std::optional<Game> game;
    std::string why;
};

// A game with keys, a late stretch and a dialog's hold.
void playAGame(Played& p)
{
    p.play(10, 0);
    p.play(20, demo::keyBit(Key::Right));
    p.play(7, demo::keyBit(Key::Space), true);
    p.game->currentWorld().hold(3);
    p.play(15, demo::keyBit(Key::Down));
}

TEST(DemoSession, EveryGameIsRecordedInMemoryAsRecordWritesIt)
{
    QTemporaryDir folder;
    const std::string file = folder.filePath("game.keys").toStdString();
    Played recorded;
    recorded.start("", file);
    Played unrecorded;
    unrecorded.start("", "");
    for (Played* p : {&recorded, &unrecorded}) {
        EXPECT_FALSE(p->best());
        playAGame(*p);
        p->session.bestScoreSet();
        // The game of the best score, while it is still the current one.
        ASSERT_TRUE(p->best()) << p->why;
    }
    const std::string soFar = *unrecorded.best();
    EXPECT_EQ(*recorded.best(), soFar);
    const demo::KeyMask fire = demo::keyBit(Key::Space);
    for (Played* p : {&recorded, &unrecorded}) {
        p->newGame();
        p->play(30, fire);
    }
    // After the next game has begun, the best game is the one that ended.
    ASSERT_TRUE(unrecorded.best());
    const std::string text = *unrecorded.best();
    EXPECT_EQ(*recorded.best(), text);
    EXPECT_EQ(text, readFile(file));
    // The tick in progress when it was taken was in it already.
    EXPECT_EQ(text, soFar);
    std::istringstream in(text);
    std::string error;
    auto script = demo::InputScript::parse(in, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->seed(), 5000u);
    EXPECT_TRUE(script->recordsDrawing());
    EXPECT_FALSE(script->drawnAt(31));
    EXPECT_EQ(script->holdAfter(36), 3u);
    EXPECT_EQ(script->keysAt(40), demo::keyBit(Key::Down));

    for (Played* p : {&recorded, &unrecorded})
        EXPECT_EQ(p->session.finish(), EXIT_SUCCESS);
    // The second game went to its own file, as ever.
    EXPECT_NE(readFile(demo::DemoRecorder::pathFor(file, 2).string()).find("\n0 -\n1 F\n"), std::string::npos);
}

TEST(DemoSession, AReplayedDemoIsNeverTheBestGame)
{
    QTemporaryDir folder;
    const std::string demoFile = folder.filePath("demo.keys").toStdString();
    std::ofstream(demoFile) << "# seed: 77\n0 -\n5 R\n40 -\n";
    Played p;
    p.start(demoFile, "");
    p.play(20, 0);
    p.session.bestScoreSet();
    EXPECT_FALSE(p.best());
    EXPECT_FALSE(p.why.empty());

    p.newGame();
    p.play(5, demo::keyBit(Key::Left));
    p.session.bestScoreSet();
    const auto text = p.best();
    ASSERT_TRUE(text) << p.why;
    EXPECT_NE(text->find("\n0 -\n1 L\n"), std::string::npos) << *text;
}

TEST(DemoSession, AGameLongerThanTheBoundIsNotKeptButStillWrittenToItsFile)
{
    constexpr std::size_t bound = 300;
    QTemporaryDir folder;
    const std::string file = folder.filePath("long.keys").toStdString();
    for (const bool toFile : {false, true}) {
        SCOPED_TRACE(toFile ? "with --record" : "in memory only");
        Played p(bound);
        p.start("", toFile ? file : "");
        for (int i = 0; i < 40; ++i) // a line each: longer than the bound
            p.play(1, i % 2 == 0 ? demo::keyBit(Key::Up) : demo::KeyMask{0});
        p.session.bestScoreSet();
        EXPECT_FALSE(p.best());
        EXPECT_NE(p.why.find("too long"), std::string::npos) << p.why;
        p.newGame();
        EXPECT_FALSE(p.best());

        // The next game is short: it is kept.
        p.play(3, demo::keyBit(Key::Right));
        p.session.bestScoreSet();
        EXPECT_TRUE(p.best()) << p.why;
        EXPECT_EQ(p.session.finish(), EXIT_SUCCESS);
        if (toFile) {
            EXPECT_GT(readFile(file).size(), bound);
        }
    }
}

} // namespace
} // namespace vk
