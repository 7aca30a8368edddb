// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/MenuBar.h"

#include "platform/qt/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOption>

#include <algorithm>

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

// The bar's items as narrow as a classic menu bar's: with the usual desktop
// styles' room round each title, the bar of a window at its own size (320
// pixels) ends after "In English", and the View menu that the desktop adds
// is hidden behind the bar's overflow button, where players do not look.
class NarrowMenuBarStyle final : public QProxyStyle {
public:
    // Room on either side of an item's title, between two items, and at
    // the ends of the bar: titles stand 8 pixels apart, as they did.
    static constexpr int sideRoom = 4;
    static constexpr int itemSpacing = 0;
    static constexpr int endRoom = 2;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_MenuBarItemSpacing)
            return itemSpacing;
        if (metric == PM_MenuBarHMargin)
            return endRoom;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override
    {
        if (type != CT_MenuBarItem || contents.isEmpty())
            return QProxyStyle::sizeFromContents(type, option, contents, widget);
        const QSize usual = QProxyStyle::sizeFromContents(type, option, contents, widget);
        return {std::min(usual.width(), contents.width() + 2 * sideRoom), usual.height()};
    }
};

} // namespace

void installMenuBar(MainWindow& window, const std::vector<MenuEntry>& entries)
{
    QMenuBar* bar = window.menuBar();
    bar->setNativeMenuBar(false);
    auto* narrow = new NarrowMenuBarStyle;
    narrow->setParent(bar);
    bar->setStyle(narrow);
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
