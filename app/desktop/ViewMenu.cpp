// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/ViewMenu.h"

#include "core/graphics/Screen.h"

#include "platform/qt/MainWindow.h"
#include "platform/qt/PictureView.h"

#include "app/desktop/SoundControl.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace vk {

// Builds the menu from a list of ids and texts, and lets the id decide how each item behaves.
// viewMenuItems sets the order; installViewMenu makes an action of each entry and posts its id to
// the window when it is chosen. No setting is changed here: the state is asked for whenever the
// menu is about to open, and the marks follow the answer. Volumes and factors have ids in a row,
// so the distance from the first id gives the step or the factor.
bool isFactor(std::uint16_t id) { return id >= command::factorFirst && id < command::factorFirst + largestMenuFactor; }

std::vector<ViewItem> viewMenuItems()
{
    using namespace command;
    std::vector<ViewItem> items{
        {pause, "Paus/Pause (P)"},
        {pauseOnFocusLoss, "Pausa när fönstret lämnas/Pause when the window is left"},
        {0, ""},
        {mute, "Ljud av/Mute (M)"},
    };
    // The id follows the step's position: 25 % is 40111 and 100 % is 40114. The steps must stay
    // few enough not to reach fullScreen at 40125.
    for (std::size_t i = 0; i < SoundControl::volumeSteps.size(); ++i)
        items.push_back({static_cast<std::uint16_t>(volumeFirst + i),
                         "Volym/Volume " + std::to_string(SoundControl::volumeSteps[i]) + " %"});
    items.push_back({0, ""});
    // Named by the picture's size in the screen's own pixels: on a display
    // scaled by 125 % the sharp 640 x 800 is 2x, though it is neither 1 nor
    // 2 times the size the desktop gives other windows.
    for (int f = 1; f <= largestMenuFactor; ++f)
        items.push_back({static_cast<std::uint16_t>(factorFirst + f - 1),
                         std::to_string(f) + "\u00d7 (" + std::to_string(Screen::screenWidth * f) + "\u00d7" +
                             std::to_string(Screen::screenHeight * f) + ")"});
    items.push_back({fullScreen, "Helskärm/Full screen"});
    items.push_back({command::sharpFill, "Fyll skärmen skarpt/Sharp fill"});
    items.push_back({0, ""});
    items.push_back({scoreTable, "Topplista/Best games"});
    return items;
}

QMenu* installViewMenu(MainWindow& window, std::function<ViewState()> state)
{
    QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(viewMenuTitle));
    // An action group lets one of its actions be checked at a time. Full screen shares a group
    // with the factors, as one more choice of scale, while sharp fill is in neither group and is
    // marked on its own.
    auto* volumes = new QActionGroup(menu);
    auto* scales = new QActionGroup(menu);
    for (const ViewItem& item : viewMenuItems()) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        // Shown as written: an ampersand is not a mnemonic marker.
        QAction* action = menu->addAction(QString::fromStdString(item.text).replace('&', "&&"));
        action->setData(item.id);
        const std::uint16_t id = item.id;
        const bool isVolume =
            id >= command::volumeFirst && id < command::volumeFirst + SoundControl::volumeSteps.size();
        const bool isScale = id == command::fullScreen || isFactor(id);
        // The score table opens a window and has no state to mark.
        if (id != command::scoreTable)
            action->setCheckable(true);
        if (isVolume)
            volumes->addAction(action);
        if (isScale)
            scales->addAction(action);
        // Choosing a checkable action changes its mark at once, whatever the window then does with
        // the command; the next opening sets the mark from the real state.
        QObject::connect(action, &QAction::triggered, &window, [&window, id] { window.postCommand(id); });
    }
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, state = std::move(state)] {
        // Asked once for each opening, so that all the marks show the same moment.
        const ViewState now = state();
        for (QAction* action : menu->actions()) {
            // A separator carries no data and reads as 0, which matches none of the commands
            // below.
            const auto id = static_cast<std::uint16_t>(action->data().toUInt());
            if (id == command::pause)
                action->setChecked(now.paused);
            else if (id == command::pauseOnFocusLoss)
                action->setChecked(now.pauseOnFocusLoss);
            else if (id == command::mute)
                action->setChecked(now.muted);
            else if (id >= command::volumeFirst && id < command::volumeFirst + SoundControl::volumeSteps.size())
                action->setChecked(SoundControl::volumeSteps[id - command::volumeFirst] == now.volume);
            else if (isFactor(id)) {
                // Id 40143 is 40143 - 40141 + 1, so factor 3.
                const int f = id - command::factorFirst + 1;
                // 1x counts as fitting on any screen, so one factor can always be chosen. Without
                // a scaleFits function all of them count as fitting.
                const bool fits = f == 1 || !now.scaleFits || now.scaleFits(f);
                // In full screen no factor is marked, even the one kept as the scale; the
                // full-screen item has the mark instead.
                action->setChecked(!now.fullScreen && f == now.scale);
                action->setEnabled(fits);
                // A factor of 6 that does not fit is hidden, unless it is the scale in use: then
                // it stays listed, greyed.
                action->setVisible(fits || f <= alwaysListedFactor || f == now.scale);
            } else if (id == command::fullScreen)
                action->setChecked(now.fullScreen);
            else if (id == command::sharpFill)
                action->setChecked(now.sharpFill);
        }
    });
    // At 1x the menu bar cannot hold this menu beside the game's own and
    // puts it behind its overflow button: a right-click on the picture opens
    // it wherever the window is, full screen too.
    PictureView& picture = window.view();
    // With this policy the picture sends a signal instead of handling the click itself. The point
    // comes in the picture's own coordinates and the popup wants the screen's, hence the mapping.
    picture.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&picture, &QWidget::customContextMenuRequested, menu,
                     [menu, &picture](const QPoint& at) { menu->popup(picture.mapToGlobal(at)); });
    return menu;
}

} // namespace vk
