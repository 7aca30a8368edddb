// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/KeyState.h"

#include <Qt>

namespace vk {

// Turns key events into a count of held keys per game key. press() and release() find the game key
// and place through the bindings, and the held flag there lets each key count once.
std::optional<Key> KeyState::gameKey(int qtKey) const
{
    if (qtKey == Qt::Key_F1)
        return Key::F1;
    if (const auto action = keyBindings.actionOf(qtKey))
        return gameKeyOf(*action);
    return std::nullopt;
}

std::size_t KeyState::place(int qtKey) const
{
    const auto action = keyBindings.actionOf(qtKey);
    // F1 belongs to no action and uses place 0.
    return action ? keyBindings.placeOf(*action, qtKey).value_or(0) : 0;
}

void KeyState::setBindings(const KeyBindings& keys)
{
    keyBindings = keys;
    // The held flags go by place under the old bindings, so a later release could miss its count.
    releaseAll();
}

void KeyState::press(int qtKey)
{
    const auto key = gameKey(qtKey);
    if (!key)
        return;
    bool& isHeld = held[index(*key)][place(qtKey)];
    if (!isHeld) {
        isHeld = true;
        ++down[index(*key)];
        tapped[index(*key)] = true;
    }
}

void KeyState::release(int qtKey)
{
    const auto key = gameKey(qtKey);
    if (!key)
        return;
    bool& isHeld = held[index(*key)][place(qtKey)];
    if (isHeld) {
        isHeld = false;
        --down[index(*key)];
    }
}

void KeyState::releaseAll()
{
    down = {};
    held = {};
    tapped = {};
}

} // namespace vk
