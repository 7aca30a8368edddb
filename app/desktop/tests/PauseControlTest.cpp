// SPDX-License-Identifier: GPL-3.0-or-later
// Pausing stops the ticks like an open dialog, shows the dimmed picture,
// holds the sounds, and on going on drops the ticks that fell due.

#include "app/desktop/PauseControl.h"

#include "core/engine/Game.h"
#include "core/graphics/Screen.h"

#include "app/shell/GameInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vk {
namespace {

// Runs a real Game under a PauseControl on a virtual clock, one pass of the main loop at a time. A
// request only takes effect in the next pass, where gameMayTick deals with it and says whether the
// game ticks. What happened is read from three places: TickLog for the ticks, the screen's pixels
// for the picture and the list of holds for the sounds. The log belongs to the fixture and not to
// the world, so its counts go on when the game makes a new world. The last tests take GameInput
// alone, without a game.
struct TickLog {
    int preTicks = 0;
    int renders = 0;
    int sounds = 0;
};

// A world that draws and plays a sound on every tick, reading fire as the
// game does.
class CountingWorld final : public TickedWorld {
public:
    CountingWorld(TickLog& into, const KeySource& keys, Screen& picture) : log(into), input(keys), screen(picture) {}
    void preTick() override
    {
        ++log.preTicks;
        // Counts the ticks in which fire reads as down, not the presses: a key held for three
        // ticks counts three.
        if (input.isDown(Key::Space))
            ++firePolls;
    }
    void updatePhase() override { ++log.sounds; }
    void render() override
    {
        ++log.renders;
        // Fills the picture with 7, so that pixels[0] tells a drawn or restored picture (7) from a
        // dimmed one.
        std::memset(screen.pixels, 7, static_cast<std::size_t>(screen.pixelCount));
    }
    bool isFinished() const override { return false; }
    bool isFrozen() const override { return false; }
    bool showsTitle() const override { return false; }
    void hold(std::uint32_t) override {}
    int firePolls = 0;

private:
    TickLog& log;
    const KeySource& input;
    Screen& screen;
};

class HeldKeys final : public KeySource {
public:
    bool isDown(Key key) const override { return down[static_cast<std::size_t>(key)]; }
    // Indexed by the number of the Key, which has to stay below 7.
    std::array<bool, 7> down{};
};

class PauseControlTest : public ::testing::Test {
protected:
    PauseControlTest() { input.addSource(&keys); }

    // One pass of the main loop as far as the pause is concerned.
    void pass()
    {
        if (pause.gameMayTick())
            game.tick();
    }
    // The cast to a reference throws if the game has some other world, so a test cannot go on with
    // the wrong one.
    CountingWorld& world() { return dynamic_cast<CountingWorld&>(game.currentWorld()); }

    // The order matters: the game's factory uses log, input and screen, and pause refers to the
    // game, so each is made before what uses it and destroyed after it.
    VirtualClock clock{5000};
    Screen screen;
    HeldKeys keys;
    GameInput input;
    TickLog log;
    std::vector<bool> holds;
    Game game{clock, [this](Game&) { return std::make_unique<CountingWorld>(log, input, screen); }};
    PauseControl pause{{game, screen, input, clock, [this](bool on) { holds.push_back(on); }}};
};

TEST_F(PauseControlTest, NothingTicksDrawsOrSoundsWhilePaused)
{
    // Some ticks first, so that there is a picture to dim and the counts compared below have
    // moved.
    for (int i = 0; i < 5; ++i)
        pass();
    const TickLog before = log;
    pause.requestToggle();
    for (int i = 0; i < 50; ++i)
        pass();
    EXPECT_TRUE(pause.isPaused());
    EXPECT_EQ(log.preTicks, before.preTicks);
    EXPECT_EQ(log.renders, before.renders);
    EXPECT_EQ(log.sounds, before.sounds);
    // One hold for fifty paused passes: the callback is called when the state changes, not on each
    // pass.
    EXPECT_EQ(holds, std::vector<bool>{true});
    // The paused picture is on the screen: the game's pixels dimmed.
    EXPECT_NE(screen.pixels[0], 7);
}

TEST_F(PauseControlTest, GoingOnDropsTheTicksThatFellDueAndPutsThePictureBack)
{
    for (int i = 0; i < 5; ++i)
        pass();
    pause.requestToggle();
    pass();
    // Ten seconds paused: 250 ticks fell due.
    clock.advance(10000);
    pass();
    const std::uint32_t ticksBefore = game.ticksSinceBase();
    pause.requestResume();
    const int preTicks = log.preTicks;
    pass();
    EXPECT_FALSE(pause.isPaused());
    EXPECT_EQ(holds, (std::vector<bool>{true, false}));
    // The tick of this pass was not drawn, so the 7 comes from the picture put back and not from a
    // new render.
    EXPECT_EQ(screen.pixels[0], 7);
    // One tick ran, not the 250 that fell due, and it was not drawn: the
    // next one waits for its time again.
    EXPECT_EQ(log.preTicks, preTicks + 1);
    // The count jumps over the time spent paused: 10000 ms at 40 ms a tick are 250 ticks, and
    // asking for more than 200 leaves some room.
    EXPECT_GT(game.ticksSinceBase(), ticksBefore + 200);
    EXPECT_FALSE(game.lastTickDrawn());
    pass();
    EXPECT_TRUE(game.lastTickDrawn());
}

TEST_F(PauseControlTest, TheKeyThatEndsThePauseIsNotAMove)
{
    pass();
    pause.requestToggle();
    pass();
    // Pressed during the pause and held across the two passes that follow. Both tick and poll
    // fire, yet it reads as up.
    keys.down[static_cast<std::size_t>(Key::Space)] = true;
    pause.requestResume();
    pass();
    pass();
    EXPECT_EQ(world().firePolls, 0);
    // Let go and pressed again, it counts.
    keys.down[static_cast<std::size_t>(Key::Space)] = false;
    // This pass lets the game see the key as up before it goes down again.
    pass();
    keys.down[static_cast<std::size_t>(Key::Space)] = true;
    pass();
    EXPECT_EQ(world().firePolls, 1);
}

TEST_F(PauseControlTest, FocusLossPausesUnlessSwitchedOff)
{
    pass();
    pause.focusLost();
    pass();
    EXPECT_TRUE(pause.isPaused());
    pause.requestResume();
    pass();
    EXPECT_FALSE(pause.isPaused());

    pause.setPauseOnFocusLoss(false);
    const int preTicks = log.preTicks;
    pause.focusLost();
    pass();
    pass();
    EXPECT_FALSE(pause.isPaused());
    // Both passes ticked, and the holds below are still the two from the first pause.
    EXPECT_EQ(log.preTicks, preTicks + 2);
    EXPECT_EQ(holds, (std::vector<bool>{true, false}));
}

TEST_F(PauseControlTest, ANewGameEndsThePauseAndAResumeWithoutPauseDoesNothing)
{
    pause.requestResume();
    pass();
    EXPECT_FALSE(pause.isPaused());
    EXPECT_TRUE(holds.empty());
    pause.requestPause();
    pass();
    ASSERT_TRUE(pause.isPaused());
    // The pass that finds this request ends the pause by itself, without a resume, and ticks at
    // once.
    game.newGameRequested = true;
    const int preTicks = log.preTicks;
    pass();
    EXPECT_FALSE(pause.isPaused());
    EXPECT_EQ(log.preTicks, preTicks + 1);
}

TEST_F(PauseControlTest, APausedPassWaitsInsteadOfSpinning)
{
    pass();
    pause.requestToggle();
    pass();
    // Taken after the pass that began the pause, so only a pass that was paused from the start is
    // measured. The virtual clock moves by the wait alone.
    const std::uint32_t before = clock.now();
    pass();
    EXPECT_EQ(clock.now() - before, PauseControl::pausedPassPeriod);
}

TEST(GameInput, AKeyIsDownWhenAnySourceHasItDown)
{
    HeldKeys keyboard;
    HeldKeys pad;
    GameInput input;
    input.addSource(&keyboard);
    input.addSource(&pad);
    input.addSource(&pad); // once only
    EXPECT_FALSE(input.isDown(Key::Left));
    pad.down[static_cast<std::size_t>(Key::Left)] = true;
    EXPECT_TRUE(input.isDown(Key::Left));
    keyboard.down[static_cast<std::size_t>(Key::Left)] = true;
    // The pad lets go while the keyboard holds on, so one source reading up must not hide another.
    pad.down[static_cast<std::size_t>(Key::Left)] = false;
    EXPECT_TRUE(input.isDown(Key::Left));
    // The keyboard still has Left down; taking it out of the sources is what makes the key read
    // up.
    input.removeSource(&keyboard);
    EXPECT_FALSE(input.isDown(Key::Left));
}

TEST(GameInput, ASwallowedKeyReadsUpUntilReleased)
{
    HeldKeys keyboard;
    GameInput input;
    input.addSource(&keyboard);
    keyboard.down[static_cast<std::size_t>(Key::Return)] = true;
    input.swallowHeld();
    EXPECT_FALSE(input.isDown(Key::Return));
    // Asked twice, because a first reading must not use up the swallowing while the key is still
    // held.
    EXPECT_FALSE(input.isDown(Key::Return));
    // Keys not held when swallowing are not affected.
    keyboard.down[static_cast<std::size_t>(Key::Up)] = true;
    EXPECT_TRUE(input.isDown(Key::Up));
    keyboard.down[static_cast<std::size_t>(Key::Return)] = false;
    EXPECT_FALSE(input.isDown(Key::Return));
    keyboard.down[static_cast<std::size_t>(Key::Return)] = true;
    EXPECT_TRUE(input.isDown(Key::Return));
}

} // namespace
} // namespace vk
