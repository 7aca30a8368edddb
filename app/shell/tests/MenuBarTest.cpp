// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/MenuBar.h"

#include "platform/qt/MainWindow.h"
#include "platform/qt/testing/QtTestApp.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(MenuBar, EveryEntryWithItsCommandInItsOrder)
{
    const std::vector<MenuEntry> entries = menuBarEntries("localhost:8447");
    const std::vector<std::pair<std::string, std::vector<std::pair<int, std::string>>>> expected = {
        {"Spel", {{40001, "Starta nytt spel (F1)"}, {40002, "Spelregler"}, {40003, "Avsluta (Alt-F4)"}}},
        {"Tävling", {{40004, "Tävlingsregler"}, {40005, "Om Kavlo"}}},
        {"Koppla upp",
         {{40006, "Registrera high-score"},
          {40007, "Utmana dina vänner"},
          {40009, "Surfa till Kavlosajten"},
          {40008, "Läs mer om 447447"}}},
        {" ", {}},
        {"", {}},
        {"In English",
         {{40001, "New Game ( F1)"},
          {40011, "How to play"},
          {40012, "About Kavlo"},
          {40006, "Register high-score"},
          {40009, "Visit localhost:8447"}}},
    };
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].title, expected[i].first);
        std::vector<std::pair<int, std::string>> items;
        for (const MenuItem& item : entries[i].items)
            items.emplace_back(item.id, item.text);
        EXPECT_EQ(items, expected[i].second) << entries[i].title;
        if (!entries[i].isPopup()) {
            EXPECT_EQ(entries[i].id, 65535) << "spacer " << i;
        }
    }
}

class InstalledMenuBarTest : public testing::WithQtApp, public ::testing::Test {
protected:
    void SetUp() override { installMenuBar(window, menuBarEntries("spel.example.se")); }
    MainWindow window;
};

TEST_F(InstalledMenuBarTest, EachItemPostsItsCommand)
{
    const QList<QAction*> top = window.menuBar()->actions();
    ASSERT_EQ(top.size(), 6);
    const QStringList titles = {"Spel", "Tävling", "Koppla upp", " ", "", "In English"};
    for (int i = 0; i < top.size(); ++i)
        EXPECT_EQ(top[i]->text(), titles[i]);

    QMenu* english = top[5]->menu();
    ASSERT_NE(english, nullptr);
    const QList<QAction*> items = english->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[4]->text(), "Visit spel.example.se");
    const std::uint16_t ids[] = {40001, 40011, 40012, 40006, 40009};
    for (int i = 0; i < 5; ++i) {
        items[i]->trigger();
        EXPECT_EQ(window.takeCommand(), ids[i]) << items[i]->text().toStdString();
    }
    // The spacers post their command too; the main loop ignores it.
    top[3]->trigger();
    EXPECT_EQ(window.takeCommand(), 65535);
}

} // namespace
} // namespace vk
