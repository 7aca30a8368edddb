// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Game controllers through SDL2's game controller support, as one more
// source of key state beside the keyboard. Controllers may come and go while
// the game runs; the state is that of every open controller together.
// While none is open, a controller being plugged in is looked for only once
// in a while: looking costs system calls, and most players have none.

#include "core/seams/KeySource.h"

#include "platform/sdl/PadMapping.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vk {

class Gamepads final : public KeySource {
public:
    // A monotonic count of milliseconds; SDL's own when not given.
    using Milliseconds = std::function<std::uint64_t()>;
    // A controller plugged in while none is open is in use within this.
    static constexpr std::uint64_t attachCheckPeriod = 1000; // milliseconds

    explicit Gamepads(Milliseconds clock = {});
    ~Gamepads() override;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Whether SDL's controller support could be started.
    bool available() const { return started; }
    // Takes the controllers' events (plugging in, pulling out) and their
    // state; once per pass of the main loop. With no controller open, it
    // looks for one at most once an attachCheckPeriod.
    void poll();
    // A button or direction went down at the last poll (to end a pause).
    bool anyPressed() const { return pressed; }
    std::size_t count() const { return pads.size(); }
    // Back is held: a wish for a new game.
    bool backDown() const { return combined.back; }

    bool isDown(Key key) const override;

    // Which buttons fire and start.
    void setButtons(const PadButtons& buttons) { chosen = buttons; }
    const PadButtons& buttons() const { return chosen; }

private:
    struct Pad;
    void takeDeviceEvents();
    void readState();

    Milliseconds clock;
    bool started = false;
    bool lookedForPads = false;
    std::uint64_t lastLook = 0;
    std::vector<std::unique_ptr<Pad>> pads;
    PadState combined;
    PadButtons chosen;
    bool pressed = false;
};

} // namespace vk
