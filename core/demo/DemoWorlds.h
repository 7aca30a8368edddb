// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Demos in the window. A game is recorded or replayed by standing between
// the Game and its world: the world's ticks mark where one tick's keys end,
// and the holds that the program puts on the world from outside (a dialog's)
// are what a replay must put on it too, and the ticks it drew are those a
// replay must draw. The rules never know.

#include "core/demo/DemoRecorder.h"
#include "core/demo/InputScript.h"
#include "core/engine/Game.h"

#include <memory>
#include <optional>

namespace vk::demo {

// Passes everything on to the world it holds.
class ForwardingWorld : public TickedWorld {
public:
    explicit ForwardingWorld(std::unique_ptr<TickedWorld> world) : inner(std::move(world)) {}
    void preTick() override { inner->preTick(); }
    void updatePhase() override { inner->updatePhase(); }
    void render() override { inner->render(); }
    bool isFinished() const override { return inner->isFinished(); }
    bool isFrozen() const override { return inner->isFrozen(); }
    bool showsTitle() const override { return inner->showsTitle(); }
    void hold(std::uint32_t ticks) override { inner->hold(ticks); }
    void drawFirstPicture() override { inner->drawFirstPicture(); }
    std::int32_t shownScore() const override { return inner->shownScore(); }
    void clearScore() override { inner->clearScore(); }
    std::uint32_t gamePlayTime() const override { return inner->gamePlayTime(); }
    std::uint32_t playTimeInProgress() const override { return inner->playTimeInProgress(); }
    std::int32_t shownLevel() const override { return inner->shownLevel(); }
    std::int32_t chosenCharacter() const override { return inner->chosenCharacter(); }
    std::optional<bool> recordedDrawing() const override { return inner->recordedDrawing(); }
    bool isReplay() const override { return inner->isReplay(); }

protected:
    std::unique_ptr<TickedWorld> inner;
};

// Tells the recorder where each tick begins, which it drew, and which holds
// came from outside.
class RecordedWorld final : public ForwardingWorld {
public:
    RecordedWorld(std::unique_ptr<TickedWorld> world, DemoRecorder& recorder)
        : ForwardingWorld(std::move(world)), demo(recorder)
    {}
    // A tick's keys are all read in its preTick; it ends when the next tick
    // begins, a hold comes, or the world goes.
    ~RecordedWorld() override { demo.tickEnds(); }
    void preTick() override
    {
        demo.tickBegins();
        inner->preTick();
    }
    void render() override
    {
        inner->render();
        demo.tickDrawn();
    }
    void hold(std::uint32_t ticks) override
    {
        demo.held(ticks);
        inner->hold(ticks);
    }

private:
    DemoRecorder& demo;
};

// Feeds a recorded game's keys, tick by tick, its holds, and the ticks it
// drew. When its last tick has run the demo is over and the Game is asked
// for a new one: the title follows, as after a game played to its end.
class ReplayedWorld final : public ForwardingWorld {
public:
    // `keys` is what the game reads; `script` and `game` outlive the world.
    ReplayedWorld(std::unique_ptr<TickedWorld> world, InputScript& played, HeldKeys& keys, Game& owner)
        : ForwardingWorld(std::move(world)), script(played), held(keys), game(owner)
    {}
    void preTick() override
    {
        if (tick > 0)
            if (const std::uint32_t n = script.holdAfter(tick - 1); n > 0)
                inner->hold(n);
        // After its last line the demo lets go of every key.
        held.set(tick <= script.lastTick() ? script.keysAt(tick) : KeyMask{0});
        ++tick;
        inner->preTick();
    }
    void updatePhase() override
    {
        inner->updatePhase();
        if (isOver())
            game.newGameRequested = true;
    }
    // Through its last line the demo draws what its recording drew.
    std::optional<bool> recordedDrawing() const override
    {
        if (tick == 0 || tick - 1 > script.lastTick())
            return inner->recordedDrawing();
        return script.drawnAt(tick - 1);
    }
    bool isReplay() const override { return true; }
    // A hold from outside (a dialog or menu opened while the demo plays)
    // is not the recording's: its holds come from the script, and one more
    // would meet every later key at another moment of the game. The game
    // still stands still while the dialog or menu is open.
    void hold(std::uint32_t) override {}
    // The demo's last tick has run.
    bool isOver() const { return tick > script.lastTick(); }

private:
    InputScript& script;
    HeldKeys& held;
    Game& game;
    std::uint64_t tick = 0;
};

// Draws the ticks of a world as a script's recording drew them, for a
// runner that feeds the keys and holds itself; `tick` is the runner's
// count of the script's ticks, read as each one is drawn or not.
class DrawnAsRecorded final : public ForwardingWorld {
public:
    DrawnAsRecorded(std::unique_ptr<TickedWorld> world, const InputScript& played, const std::uint64_t& tick)
        : ForwardingWorld(std::move(world)), script(played), scriptTick(tick)
    {}
    std::optional<bool> recordedDrawing() const override
    {
        if (scriptTick > script.lastTick())
            return inner->recordedDrawing();
        return script.drawnAt(scriptTick);
    }

private:
    const InputScript& script;
    const std::uint64_t& scriptTick;
};

} // namespace vk::demo
