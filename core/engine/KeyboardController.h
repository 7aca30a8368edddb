// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arrow keys, space (fire) and Return (start). Several held arrow keys
// are resolved by recency: the most recently pressed one still held gives
// the walking direction.

#include "core/engine/Controller.h"
#include "core/engine/Direction.h"

#include <array>
#include <cstdint>

namespace vk {

class KeySource;

class KeyboardController : public Controller {
public:
    // The key codes kept in `history`; 0 marks an empty entry.
    static constexpr std::int32_t codeLeft = 0x25;
    static constexpr std::int32_t codeUp = 0x26;
    static constexpr std::int32_t codeRight = 0x27;
    static constexpr std::int32_t codeDown = 0x28;

    KeyboardController();
    ~KeyboardController() override;

    // Where the key states come from; null (the default) reads every key up.
    // Not owned.
    void setKeySource(const KeySource* source);

    void poll() override;
    // clearState, empty history, arrows forgotten: an arrow still held is
    // taken as newly pressed at the next poll. fireHeld and startHeld stay.
    void reset();
    void restartDirections();
    // primaryDirection on the first call after a poll or restartDirections,
    // -1 after that.
    std::int32_t nextDirection();

    // Held arrow keys, most recently pressed first.
    std::array<std::int32_t, 4> history{};
    std::int32_t wasRight = 0;
    std::int32_t wasDown = 0;
    std::int32_t wasLeft = 0;
    std::int32_t wasUp = 0;
    // 0 right, 1 down, 2 left, 3 up; -1 when no arrow is held.
    std::int32_t primaryDirection = Direction::none;
    std::int32_t queryCount = 0;

private:
    void push(std::int32_t code);
    void remove(std::int32_t code);

    const KeySource* keys = nullptr;
};

} // namespace vk
