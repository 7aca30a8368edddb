// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/KeyboardController.h"

#include "core/seams/KeySource.h"

#include <cstddef>

namespace vk {

// Turns sampled key states into one walking direction and into press signals that last a single
// poll. Each poll compares the keys with the states kept from the poll before, edits the history
// through push and remove, takes the direction from its front entry and stores the new arrow
// states last. nextDirection then hands that direction out once, until a poll or restartDirections
// sets queryCount back to 0.
KeyboardController::KeyboardController() { reset(); }

KeyboardController::~KeyboardController() = default;

void KeyboardController::setKeySource(const KeySource* source) { keys = source; }

void KeyboardController::push(std::int32_t code)
{
    // Shifts from the back so that no entry is overwritten before it has been copied. Four slots
    // are enough: poll pushes an arrow's code only when the key goes from up to down, and removes
    // it while the key is up.
    for (std::size_t i = history.size() - 1; i > 0; --i) {
        history[i] = history[i - 1];
    }
    history[0] = code;
}

void KeyboardController::remove(std::int32_t code)
{
    for (std::size_t i = 0; i < history.size(); ++i) {
        if (history[i] == code) {
            // Closes the gap and keeps the order of the rest: removing Up from Left, Up, Right, 0
            // leaves Left, Right, 0, 0.
            for (std::size_t j = i; j + 1 < history.size(); ++j) {
                history[j] = history[j + 1];
            }
            history.back() = 0;
            return;
        }
    }
}

void KeyboardController::poll()
{
    queryCount = 0;
    const auto down = [this](Key key) { return keys != nullptr && keys->isDown(key); };
    // Read in this order, all before any state changes.
    const bool right = down(Key::Right);
    const bool downKey = down(Key::Down);
    const bool left = down(Key::Left);
    const bool up = down(Key::Up);
    const bool space = down(Key::Space);
    const bool ret = down(Key::Return);

    horizontalPressed = 0;
    // Pushed in the order Right, Down, Left, Up, so of several arrows that go
    // down at one poll the later one leads, and Left wins over Right.
    if (right && wasRight == 0) {
        push(codeRight);
        horizontalPressed = 1;
    } else if (!right) {
        remove(codeRight);
    }
    if (downKey && wasDown == 0) {
        push(codeDown);
    } else if (!downKey) {
        remove(codeDown);
    }
    if (left && wasLeft == 0) {
        push(codeLeft);
        horizontalPressed = -1;
    } else if (!left) {
        remove(codeLeft);
    }
    if (up && wasUp == 0) {
        push(codeUp);
    } else if (!up) {
        remove(codeUp);
    }

    // A key held over three polls gives 1, 0, 0. The held fields must be updated after these two
    // tests, or no press would ever show.
    firePressed = space && fireHeld == 0 ? 1 : 0;
    startPressed = ret && startHeld == 0 ? 1 : 0;
    fireHeld = space ? 1 : 0;
    startHeld = ret ? 1 : 0;

    // With Right held and Up pressed later, the history is Up, Right and the direction is up;
    // releasing Up brings Right back to the front without a new press.
    switch (history[0]) {
    case codeRight: primaryDirection = Direction::right; break;
    case codeDown: primaryDirection = Direction::down; break;
    case codeLeft: primaryDirection = Direction::left; break;
    case codeUp: primaryDirection = Direction::up; break;
    default: primaryDirection = Direction::none; break;
    }

    wasRight = right ? 1 : 0;
    wasDown = downKey ? 1 : 0;
    wasLeft = left ? 1 : 0;
    wasUp = up ? 1 : 0;
}

void KeyboardController::reset()
{
    clearState();
    history.fill(0);
    wasRight = wasDown = wasLeft = wasUp = 0;
    primaryDirection = Direction::none;
}

void KeyboardController::restartDirections() { queryCount = 0; }

std::int32_t KeyboardController::nextDirection()
{
    ++queryCount;
    if (queryCount == 1) {
        return primaryDirection;
    }
    // Takes the increment back, so queryCount stays at 1 however often this is called.
    --queryCount;
    return Direction::none;
}

} // namespace vk
