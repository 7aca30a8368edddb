// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/ReadableKeyNames.h"

#include "platform/qt/KeyBindings.h"

#include <Qt>

#include <array>

namespace vk {

namespace {

// One row per key: a Qt::Key value and its two names. The names point to string literals, which
// lets the table be constexpr.
struct SpokenName {
    int key;
    const char* swedish;
    const char* english;
};

// The keys whose Qt names are English words or short forms ("Left",
// "PgUp"); the browser page's table names the same keys alike.
constexpr std::array spokenNames{
    SpokenName{Qt::Key_Left, "Pil vänster", "Left arrow"},
    SpokenName{Qt::Key_Right, "Pil höger", "Right arrow"},
    SpokenName{Qt::Key_Up, "Pil upp", "Up arrow"},
    SpokenName{Qt::Key_Down, "Pil ner", "Down arrow"},
    SpokenName{Qt::Key_Space, "Mellanslag", "Space"},
    SpokenName{Qt::Key_Return, "Enter", "Enter"},
    SpokenName{Qt::Key_Enter, "Num Enter", "Num Enter"},
    SpokenName{Qt::Key_Shift, "Skift", "Shift"},
    SpokenName{Qt::Key_Control, "Ctrl", "Ctrl"},
    SpokenName{Qt::Key_Alt, "Alt", "Alt"},
    SpokenName{Qt::Key_AltGr, "Alt Gr", "Alt Gr"},
    SpokenName{Qt::Key_Tab, "Tabb", "Tab"},
    SpokenName{Qt::Key_Backspace, "Backsteg", "Backspace"},
    SpokenName{Qt::Key_CapsLock, "Caps Lock", "Caps Lock"},
    SpokenName{Qt::Key_Insert, "Insert", "Insert"},
    SpokenName{Qt::Key_Delete, "Delete", "Delete"},
    SpokenName{Qt::Key_Home, "Home", "Home"},
    SpokenName{Qt::Key_End, "End", "End"},
    SpokenName{Qt::Key_PageUp, "Page Up", "Page Up"},
    SpokenName{Qt::Key_PageDown, "Page Down", "Page Down"},
    SpokenName{Qt::Key_NumLock, "Num Lock", "Num Lock"},
    SpokenName{Qt::Key_ScrollLock, "Scroll Lock", "Scroll Lock"},
};

} // namespace

// Looks in the table first and asks keyName only when no row matches. Qt::Key_Left gives "Pil
// vänster" with swedish set and "Left arrow" without; the main Return key gives "Enter" and the
// keypad's gives "Num Enter", as Qt has separate codes for them.
std::string readableKeyName(int qtKey, bool swedish)
{
    // The first matching row wins, so a second row for the same key would never be reached.
    for (const SpokenName& name : spokenNames)
        if (name.key == qtKey)
            return swedish ? name.swedish : name.english;
    // keyName is not told the language, so a key outside the table reads the same for either value
    // of swedish.
    return keyName(qtKey);
}

} // namespace vk
