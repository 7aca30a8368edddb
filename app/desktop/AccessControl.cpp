// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/AccessControl.h"

#include "platform/qt/MainWindow.h"
#include "platform/qt/PictureView.h"
#include "platform/sdl/Gamepads.h"

#include "app/desktop/DialogPlacement.h"
#include "app/desktop/KeysDialog.h"
#include "app/shell/SettingsStore.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <string>

namespace vk {

// Keeps the key bindings, pad buttons and colour mode in step between the stored settings and the
// window and pads that use them. load brings the stored values in, while chooseKeys and
// chooseColours apply a new value first and then write it back. The menu entries do no work
// themselves: they post a command id to the window, and carryOut turns such an id into the dialog
// or a colour change.
AccessControl::AccessControl(MainWindow& owner, SettingsStore& store, Gamepads* gamepads,
                             std::function<void()> dialogDone, AskKeys ask)
    : window(owner), settings(store), pads(gamepads), afterDialog(std::move(dialogDone)), askKeys(std::move(ask))
{
    // An empty askKeys is replaced by the real dialog, so carryOut can call it without a test. The
    // lambda captures this, so the object must stay at its address while askKeys may be called.
    if (!askKeys)
        askKeys = [this](KeyBindings& keys, PadButtons& buttons) {
            KeysDialog dialog(keys, buttons, &window);
            placeBeside(dialog, window);
            // The caller's values are written only after OK; a cancelled dialog leaves both as
            // they were.
            if (dialog.exec() != QDialog::Accepted)
                return false;
            keys = dialog.bindings();
            buttons = dialog.padButtons();
            return true;
        };
}

void AccessControl::load()
{
    window.setKeyBindings(KeyBindings::fromSettings([this](const char* name) { return settings.readString(name); }));
    // Fire and start on one button would be neither: such a pair is
    // dropped for the usual one.
    const auto button = [this](const char* name, PadButton usual) {
        const auto stored = settings.readString(name);
        // A missing entry and a name that padButtonOfName does not know both give the usual
        // button.
        return stored ? padButtonOfName(*stored).value_or(usual) : usual;
    };
    pad = {button(setting::padFire, PadButton::A), button(setting::padStart, PadButton::Start)};
    // With Start stored for fire and nothing stored for start, both come out as Start; the whole
    // pair is then replaced, not just one half.
    if (pad.fire == pad.start)
        pad = PadButtons{};
    if (pads != nullptr)
        pads->setButtons(pad);
    const auto stored = settings.readString(setting::colourMode);
    colourMode = stored ? colourModeFromName(*stored).value_or(ColourMode::Game) : ColourMode::Game;
    window.view().setColourMode(colourMode);
}

void AccessControl::chooseColours(ColourMode mode)
{
    colourMode = mode;
    window.view().setColourMode(mode);
    settings.writeString(setting::colourMode, std::string(colourModeName(mode)));
}

void AccessControl::chooseKeys(const KeyBindings& keys, const PadButtons& padButtons)
{
    window.setKeyBindings(keys);
    // The choice is kept here even without game pads, since padButtons and the next keys dialog
    // read it from this copy.
    pad = padButtons;
    if (pads != nullptr)
        pads->setButtons(pad);
    settings.writeString(setting::padFire, padButtonName(pad.fire));
    settings.writeString(setting::padStart, padButtonName(pad.start));
    for (Action action : gameActions)
        settings.writeString(actionSetting(action), keys.settingText(action));
}

void AccessControl::install(QMenu& menu)
{
    menu.addSeparator();
    QAction* keysItem = menu.addAction(QStringLiteral("Tangenter/Keys…"));
    keysItem->setData(command::keys);
    QObject::connect(keysItem, &QAction::triggered, &window, [this] { window.postCommand(command::keys); });

    QMenu* colours = menu.addMenu(QString::fromUtf8("Färger/Colours"));
    auto* group = new QActionGroup(colours);
    for (std::size_t i = 0; i < colourModes.size(); ++i) {
        // The id carries the mode's index, and carryOut subtracts colourFirst to get it back:
        // 40152 stands for index 1. The ids therefore follow the order of colourModes.
        const auto id = static_cast<std::uint16_t>(command::colourFirst + i);
        QAction* item = colours->addAction(QString::fromUtf8(
            colourModeText(colourModes[i]).data(), static_cast<qsizetype>(colourModeText(colourModes[i]).size())));
        item->setData(id);
        item->setCheckable(true);
        group->addAction(item);
        QObject::connect(item, &QAction::triggered, &window, [this, id] { window.postCommand(id); });
    }
    // The check marks are set anew each time the sub-menu opens, so they also show a mode that
    // came from load or from a direct call of chooseColours.
    QObject::connect(colours, &QMenu::aboutToShow, colours, [this, colours] {
        for (QAction* item : colours->actions())
            item->setChecked(item->data().toUInt() == command::colourFirst + static_cast<unsigned>(colourMode));
    });
}

bool AccessControl::carryOut(std::uint16_t id)
{
    if (id == command::keys) {
        // The dialog works on copies, so the bindings in use change only through chooseKeys.
        KeyBindings keys = window.keys().bindings();
        PadButtons buttons = pad;
        if (askKeys(keys, buttons))
            chooseKeys(keys, buttons);
        // This runs after a cancelled dialog too, because that one held up the loop just as long.
        if (afterDialog)
            afterDialog();
        return true;
    }
    if (id >= command::colourFirst && id < command::colourFirst + colourModes.size()) {
        chooseColours(colourModes[id - command::colourFirst]);
        return true;
    }
    return false;
}

} // namespace vk
