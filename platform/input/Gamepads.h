#pragma once
// Game controllers through SDL2's game controller support, as one more
// source of key state beside the keyboard. Controllers may come and go while
// the game runs; the state is that of every open controller together.

#include "input/PadMapping.h"
#include "seams/KeySource.h"

#include <memory>
#include <vector>

namespace vk {

class Gamepads final : public KeySource {
public:
    Gamepads();
    ~Gamepads() override;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Whether SDL's controller support could be started.
    bool available() const { return started; }
    // Takes the controllers' events (plugging in, pulling out) and their
    // state; once per pass of the main loop.
    void poll();
    // A button or direction went down at the last poll (to end a pause).
    bool anyPressed() const { return pressed; }
    std::size_t count() const { return pads.size(); }
    // Back is held: a wish for a new game.
    bool backDown() const { return combined.back; }

    bool isDown(Key key) const override;

private:
    struct Pad;
    bool started = false;
    std::vector<std::unique_ptr<Pad>> pads;
    PadState combined;
    bool pressed = false;
};

} // namespace vk
