// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Demos in the window. A game is recorded or replayed by standing between
// the Game and its world: the world's ticks mark where one tick's keys end,
// and the holds that the program puts on the world from outside (a dialog's)
// are what a replay must put on it too. The rules never know.

#include "core/demo/DemoRecorder.h"
#include "core/demo/InputScript.h"
#include "core/engine/Game.h"

#include <memory>

namespace vk {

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

protected:
    std::unique_ptr<TickedWorld> inner;
};

// Tells the recorder where each tick ends and which holds came from outside.
class RecordedWorld final : public ForwardingWorld {
public:
    RecordedWorld(std::unique_ptr<TickedWorld> world, demo::DemoRecorder& recorder)
        : ForwardingWorld(std::move(world)), demo(recorder)
    {}
    ~RecordedWorld() override { endTick(); }
    void preTick() override
    {
        endTick();
        inner->preTick();
        tickOpen = true;
    }
    void hold(std::uint32_t ticks) override
    {
        endTick();
        demo.held(ticks);
        inner->hold(ticks);
    }

private:
    // A tick's keys are all read in its preTick; it ends when the next tick
    // begins, a hold comes, or the world goes.
    void endTick()
    {
        if (tickOpen)
            demo.tickRan();
        tickOpen = false;
    }

    demo::DemoRecorder& demo;
    bool tickOpen = false;
};

// Feeds a recorded game's keys, tick by tick, and its holds.
class ReplayedWorld final : public ForwardingWorld {
public:
    // `keys` is what the game reads; `script` outlives the world.
    ReplayedWorld(std::unique_ptr<TickedWorld> world, demo::InputScript& played, demo::HeldKeys& keys)
        : ForwardingWorld(std::move(world)), script(played), held(keys)
    {}
    void preTick() override
    {
        if (tick > 0)
            if (const std::uint32_t n = script.holdAfter(tick - 1); n > 0)
                inner->hold(n);
        // After its last line the demo lets go of every key.
        held.set(tick <= script.lastTick() ? script.keysAt(tick) : demo::KeyMask{0});
        ++tick;
        inner->preTick();
    }
    bool isOver() const { return tick > script.lastTick(); }

private:
    demo::InputScript& script;
    demo::HeldKeys& held;
    std::uint64_t tick = 0;
};

} // namespace vk
