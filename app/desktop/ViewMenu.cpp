// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/ViewMenu.h"

#include "platform/qt/MainWindow.h"
#include "platform/qt/PictureView.h"

#include "app/desktop/SoundControl.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace vk {

std::vector<ViewItem> viewMenuItems()
{
    using namespace command;
    std::vector<ViewItem> items{
        {pause, "Paus/Pause (P)"},
        {pauseOnFocusLoss, "Pausa när fönstret lämnas/Pause when the window is left"},
        {0, ""},
        {mute, "Ljud av/Mute (M)"},
    };
    for (std::size_t i = 0; i < SoundControl::volumeSteps.size(); ++i)
        items.push_back({static_cast<std::uint16_t>(volumeFirst + i),
                         "Volym/Volume " + std::to_string(SoundControl::volumeSteps[i]) + " %"});
    items.push_back({0, ""});
    for (int s = 1; s <= largestMenuScale; ++s)
        items.push_back({static_cast<std::uint16_t>(scaleFirst + s - 1), std::to_string(s) + "\u00d7"});
    items.push_back({fullScreen, "Helskärm/Full screen"});
    items.push_back({command::sharpFill, "Fyll skärmen skarpt/Sharp fill"});
    items.push_back({0, ""});
    items.push_back({scoreTable, "Topplista/Best games"});
    return items;
}

QMenu* installViewMenu(MainWindow& window, std::function<ViewState()> state)
{
    QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(viewMenuTitle));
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
        const bool isScale = id >= command::scaleFirst && id <= command::fullScreen;
        if (id != command::scoreTable)
            action->setCheckable(true);
        if (isVolume)
            volumes->addAction(action);
        if (isScale)
            scales->addAction(action);
        QObject::connect(action, &QAction::triggered, &window, [&window, id] { window.postCommand(id); });
    }
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, state = std::move(state)] {
        const ViewState now = state();
        for (QAction* action : menu->actions()) {
            const auto id = static_cast<std::uint16_t>(action->data().toUInt());
            if (id == command::pause)
                action->setChecked(now.paused);
            else if (id == command::pauseOnFocusLoss)
                action->setChecked(now.pauseOnFocusLoss);
            else if (id == command::mute)
                action->setChecked(now.muted);
            else if (id >= command::volumeFirst && id < command::volumeFirst + SoundControl::volumeSteps.size())
                action->setChecked(SoundControl::volumeSteps[id - command::volumeFirst] == now.volume);
            else if (id >= command::scaleFirst && id < command::fullScreen) {
                const int s = id - command::scaleFirst + 1;
                action->setChecked(!now.fullScreen && s == now.scale);
                action->setEnabled(s == 1 || !now.scaleFits || now.scaleFits(s));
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
    picture.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&picture, &QWidget::customContextMenuRequested, menu,
                     [menu, &picture](const QPoint& at) { menu->popup(picture.mapToGlobal(at)); });
    return menu;
}

} // namespace vk
