// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/demo/DemoWorlds.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace vk::demo {
namespace {

// Keeps the holds it was given, and after which of its ticks.
class HoldLog final : public TickedWorld {
public:
    explicit HoldLog(std::vector<std::pair<int, std::uint32_t>>& into) : holds(into) {}
    void preTick() override { ++ticks; }
    void updatePhase() override {}
    void render() override {}
    bool isFinished() const override { return false; }
    bool isFrozen() const override { return false; }
    bool showsTitle() const override { return false; }
    void hold(std::uint32_t n) override { holds.emplace_back(ticks, n); }

private:
    std::vector<std::pair<int, std::uint32_t>>& holds;
    int ticks = 0;
};

TEST(ReplayedWorld, HoldsOnlyAsItsRecordingDidNotAsTheViewersDialogsAndMenus)
{
    std::istringstream text("# seed: 0\n0 -\n# hold: 2 3\n6 R\n9 -\n");
    std::string error;
    auto script = InputScript::parse(text, error);
    ASSERT_TRUE(script) << error;
    std::vector<std::pair<int, std::uint32_t>> holds;
    VirtualClock clock;
    HeldKeys keys;
    Game game(clock, [&](Game&) { return std::make_unique<HoldLog>(holds); });
    ReplayedWorld replay(std::make_unique<HoldLog>(holds), *script, keys, game);
    for (int tick = 0; tick < 8; ++tick) {
        replay.preTick();
        replay.updatePhase();
        // A menu or dialog opened while the demo plays, after tick 4: it
        // stands the game still but is no part of the recorded game.
        if (tick == 4)
            replay.hold(3);
    }
    // The recording's hold after tick 2, given as tick 3 begins.
    const std::vector<std::pair<int, std::uint32_t>> expected{{3, 3}};
    EXPECT_EQ(holds, expected);
}

} // namespace
} // namespace vk::demo
