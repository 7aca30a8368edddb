// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/KeyState.h"

#include <Qt>

namespace vk {

std::optional<Key> KeyState::gameKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Space: return Key::Space;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Return;
    case Qt::Key_F1: return Key::F1;
    default: return std::nullopt;
    }
}

std::size_t KeyState::variant(int qtKey) { return qtKey == Qt::Key_Enter ? 1 : 0; }

void KeyState::press(int qtKey)
{
    const auto key = gameKey(qtKey);
    if (!key)
        return;
    bool& isHeld = held[index(*key)][variant(qtKey)];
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
    bool& isHeld = held[index(*key)][variant(qtKey)];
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
