// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/MenuBar.h"

#include "platform/qt/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace vk {

std::vector<MenuEntry> menuBarEntries(const std::string& portalHost)
{
    using namespace command;
    return {
        {"Spel", 0, {{newGame, "Starta nytt spel (F1)"}, {gameRules, "Spelregler"}, {quit, "Avsluta (Alt-F4)"}}},
        {"Tävling", 0, {{competitionRules, "Tävlingsregler"}, {aboutSwedish, "Om Kavlo"}}},
        {"Koppla upp",
         0,
         {{registerScore, "Registrera high-score"},
          {challengeFriends, "Utmana dina vänner"},
          {portalPage, "Surfa till Kavlosajten"},
          {sponsorPage, "Läs mer om 447447"}}},
        {" ", spacer, {}},
        {"", spacer, {}},
        {"In English",
         0,
         {{newGame, "New Game ( F1)"},
          {howToPlay, "How to play"},
          {aboutEnglish, "About Kavlo"},
          {registerScore, "Register high-score"},
          {portalPage, "Visit " + portalHost}}},
    };
}

namespace {

// The texts are shown as written: an ampersand is not a mnemonic marker.
QString menuText(const std::string& text) { return QString::fromStdString(text).replace('&', "&&"); }

} // namespace

void installMenuBar(MainWindow& window, const std::vector<MenuEntry>& entries)
{
    QMenuBar* bar = window.menuBar();
    bar->setNativeMenuBar(false);
    for (const MenuEntry& entry : entries) {
        if (!entry.isPopup()) {
            QAction* action = bar->addAction(menuText(entry.title));
            const std::uint16_t id = entry.id;
            QObject::connect(action, &QAction::triggered, &window, [&window, id] { window.postCommand(id); });
            continue;
        }
        QMenu* menu = bar->addMenu(menuText(entry.title));
        for (const MenuItem& item : entry.items) {
            QAction* action = menu->addAction(menuText(item.text));
            const std::uint16_t id = item.id;
            QObject::connect(action, &QAction::triggered, &window, [&window, id] { window.postCommand(id); });
        }
    }
}

} // namespace vk
