// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/KeyBindings.h"

#include "platform/qt/ReadableKeyNames.h"

#include <QKeySequence>
#include <QStringList>
#include <Qt>

#include <vector>

namespace vk {

namespace {

// Holds the player's keys for each action and converts them to and from setting texts. The table
// below ties each action to its game key, setting name and display text. Changes go through
// assign(), which asks refusal() first, so a key sits in at most one place across all actions.
// takeSettingText() builds on assign(), and fromSettings() builds on takeSettingText(), filling
// gaps from defaults().
struct ActionNames {
    Key key;
    const char* setting;
    const char* text;
};

// Indexed by the Action's value, so the rows must follow the enum's order: Fire is 4 and finds the
// "keyFire" row.
constexpr std::array<ActionNames, actionCount> actionNames{{
    {Key::Left, "keyLeft", "Vänster/Left"},
    {Key::Right, "keyRight", "Höger/Right"},
    {Key::Up, "keyUp", "Upp/Up"},
    {Key::Down, "keyDown", "Ner/Down"},
    {Key::Space, "keyFire", "Slå och knuffa/Fire"},
    {Key::Return, "keyStart", "Starta/Start"},
}};

const ActionNames& namesOf(Action action) { return actionNames[static_cast<std::size_t>(action)]; }

// Between the names of an action's keys in its setting; no key's name
// holds it.
constexpr const char* settingSeparator = " ";

} // namespace

Key gameKeyOf(Action action) { return namesOf(action).key; }
const char* actionSetting(Action action) { return namesOf(action).setting; }
const char* actionText(Action action) { return namesOf(action).text; }

// refusal() turns these keys down for every action. F1 has to be among them because KeyState
// answers it before it looks at the bindings.
bool isProgramKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_F1:
    case Qt::Key_F10:
    case Qt::Key_F11:
    case Qt::Key_Escape:
    case Qt::Key_P:
    case Qt::Key_M:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Menu:
    case Qt::Key_unknown: return true;
    default: return false;
    }
}

std::string keyName(int qtKey)
{
    if (qtKey == 0)
        return {};
    // Qt spells the space bar "Space" and a letter in capitals; a key with
    // no name of its own comes out empty and is not offered.
    return QKeySequence(qtKey).toString(QKeySequence::PortableText).toStdString();
}

// The reverse of keyName(). Text that does not parse to exactly one key gives 0, which callers
// treat as no key.
int keyOfName(const std::string& name)
{
    if (name.empty())
        return 0;
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(name), QKeySequence::PortableText);
    if (sequence.count() != 1)
        return 0;
    const QKeyCombination combination = sequence[0];
    // A name with a modifier ("Ctrl+A") is a shortcut, not a key.
    if (combination.keyboardModifiers() != Qt::NoModifier)
        return 0;
    const int key = combination.key();
    return key == Qt::Key_unknown ? 0 : key;
}

KeyBindings KeyBindings::defaults()
{
    KeyBindings b;
    b.bound[index(Action::Left)] = {Qt::Key_Left, 0};
    b.bound[index(Action::Right)] = {Qt::Key_Right, 0};
    b.bound[index(Action::Up)] = {Qt::Key_Up, 0};
    b.bound[index(Action::Down)] = {Qt::Key_Down, 0};
    b.bound[index(Action::Fire)] = {Qt::Key_Space, 0};
    // Qt tells the keypad's Enter from the main Return.
    b.bound[index(Action::Start)] = {Qt::Key_Return, Qt::Key_Enter};
    return b;
}

std::optional<Action> KeyBindings::actionOf(int qtKey) const
{
    if (qtKey == 0)
        return std::nullopt;
    // The order of the search does not matter, since no two actions can hold the same key.
    for (Action action : gameActions)
        if (placeOf(action, qtKey))
            return action;
    return std::nullopt;
}

std::optional<std::size_t> KeyBindings::placeOf(Action action, int qtKey) const
{
    const Keys& keys = bound[index(action)];
    // The test for 0 keeps an empty place from counting as a match.
    for (std::size_t p = 0; p < keysPerAction; ++p)
        if (qtKey != 0 && keys[p] == qtKey)
            return p;
    return std::nullopt;
}

// An empty result means the key may go there. The checks run from the place itself, through the
// key's name and the program's own keys, to the keys already bound.
std::optional<std::string> KeyBindings::refusal(Action action, std::size_t place, int qtKey) const
{
    if (place >= keysPerAction)
        return std::string("Ingen sådan plats/No such place");
    // Emptying is settled here, before the name check, which would turn 0 down for having no name.
    if (qtKey == 0)
        return place == 0 ? std::optional<std::string>("Varje handling behöver en tangent/Every action needs a key")
                          : std::nullopt;
    const std::string name = keyName(qtKey);
    // A name with a space in it could not be told apart in the setting.
    const bool unnamed = name.empty() || name.find(' ') != std::string::npos;
    if (unnamed)
        return std::string("Den tangenten kan inte väljas/That key cannot be chosen");
    // Each half of the text names the key and the action in its language.
    const std::string swedish = readableKeyName(qtKey, true);
    const std::string english = readableKeyName(qtKey, false);
    if (isProgramKey(qtKey))
        return swedish + " används av programmet/" + english + " is used by the program";
    for (Action other : gameActions) {
        const auto at = placeOf(other, qtKey);
        // Putting a key back where it already is passes: Return may go to Start's first place
        // again, but not to its second as well.
        if (at && !(other == action && *at == place)) {
            const std::string both = actionText(other);
            // Splits "Vänster/Left" into "Vänster" for the Swedish half and "Left" for the English
            // one.
            const auto slash = both.find('/');
            return swedish + " används redan till " + both.substr(0, slash) + "/" + english + " is already used for " +
                both.substr(slash + 1);
        }
    }
    return std::nullopt;
}

bool KeyBindings::assign(Action action, std::size_t place, int qtKey)
{
    if (refusal(action, place, qtKey))
        return false;
    bound[index(action)][place] = qtKey;
    return true;
}

std::string KeyBindings::settingText(Action action) const
{
    std::string text;
    for (int key : bound[index(action)]) {
        if (key == 0)
            continue;
        if (!text.empty())
            text += settingSeparator;
        text += keyName(key);
    }
    return text;
}

bool KeyBindings::takeSettingText(Action action, const std::string& text)
{
    const QStringList names =
        QString::fromStdString(text).split(QString::fromLatin1(settingSeparator), Qt::SkipEmptyParts);
    if (names.isEmpty() || names.size() > static_cast<qsizetype>(keysPerAction))
        return false;
    // Works on a copy, so that a text whose second name fails does not leave the first one bound.
    KeyBindings tried = *this;
    // The action's own keys are cleared first; otherwise "Enter Return" could not swap Start's
    // default keys, as Enter would be refused while still in the second place.
    tried.bound[index(action)] = {};
    for (qsizetype p = 0; p < names.size(); ++p) {
        const int key = keyOfName(names[p].toStdString());
        if (key == 0 || !tried.assign(action, static_cast<std::size_t>(p), key))
            return false;
    }
    *this = tried;
    return true;
}

KeyBindings KeyBindings::fromSettings(const std::function<std::optional<std::string>(const char*)>& stored)
{
    // Starts with no keys bound, so stored texts compete only with each other: if two name the
    // same key, the earlier action in gameActions gets it.
    KeyBindings b;
    std::vector<Action> unread;
    for (Action action : gameActions) {
        const auto text = stored(actionSetting(action));
        if (!text || !b.takeSettingText(action, *text))
            unread.push_back(action);
    }
    // An action without a usable setting gets its usual keys, where no
    // other action took them.
    const KeyBindings usual = defaults();
    // Runs after all the texts are read, so that a usual key never takes one the player chose for
    // a later action.
    for (Action action : unread) {
        std::size_t place = 0;
        // The place advances only on success: if Return is taken, Enter moves up to Start's first
        // place.
        for (int key : usual.keys(action))
            if (key != 0 && b.assign(action, place, key))
                ++place;
        // No usual key was free, as when Fire has no setting and Space is stored for Up. Every
        // action needs a key, so the whole set falls back to the defaults, dropping the stored
        // choices too.
        if (place == 0)
            return usual;
    }
    return b;
}

std::string KeyBindings::describe(Action action, const char* joiner) const
{
    std::string text;
    for (int key : bound[index(action)]) {
        if (key == 0)
            continue;
        if (!text.empty())
            text += joiner;
        text += keyName(key);
    }
    return text;
}

} // namespace vk
