// SPDX-License-Identifier: GPL-3.0-or-later
// A demo handed to the running program (a run watched from the portal's
// table) is played as the next game, as --playdemo plays its demo: its
// keys instead of the player's, from its seed, as nobody's game, and the
// game after it is the player's again.

#include "app/shell/DemoSession.h"

#include "core/engine/testing/ScriptedKeys.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace vk
