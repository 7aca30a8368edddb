// SPDX-License-Identifier: GPL-3.0-or-later
// The player's keys and colours: the keys dialog's choices and refusals,
// what the View menu's entries do, and what the settings keep.

#include "app/desktop/AccessControl.h"

#include "platform/qt/MainWindow.h"
#include "platform/qt/PictureView.h"
#include "platform/qt/testing/QtTestApp.h"

#include "app/desktop/KeysDialog.h"
#include "app/desktop/KeysParagraph.h"
#include "app/shell/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vk {
namespace {

// Checks the keys dialog, the paragraph that names the keys in the rules, and AccessControl, which
// joins the choices to the settings store and the window. The dialog tests click a place and then
// send it a key with press; the AccessControl tests put a callback with a prepared answer where
// the dialog would be, so carryOut runs without waiting for a player. What is kept is checked by
// loading the same store into a second window.
void press(QWidget& target, int key)
{
    // sendEvent delivers before it returns, so a test can look at the result right after press
    // without running the event loop.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&target, &up);
}

class KeysDialogTest : public testing::WithQtApp, public ::testing::Test {};

TEST_F(KeysDialogTest, ShowsTheKeysAndTakesAFreeOne)
{
    // Each action has two places for keys, 0 and 1. Fire has only the space bar by default, so its
    // place 1 shows a dash and is free to fill.
    KeysDialog dialog(KeyBindings::defaults(), PadButtons{}, nullptr);
    EXPECT_EQ(dialog.placeButton(Action::Fire, 0).text(), "Space");
    EXPECT_EQ(dialog.placeButton(Action::Fire, 1).text(), QString::fromUtf8("–"));
    EXPECT_EQ(dialog.placeButton(Action::Start, 1).text(), "Enter");

    // A click only arms the place: the next key sent to the dialog is taken for it, and the
    // listening ends there.
    dialog.placeButton(Action::Fire, 1).click();
    EXPECT_TRUE(dialog.isListening());
    press(dialog, Qt::Key_X);
    EXPECT_FALSE(dialog.isListening());
    EXPECT_EQ(dialog.placeButton(Action::Fire, 1).text(), "X");
    EXPECT_EQ(dialog.bindings().actionOf(Qt::Key_X), Action::Fire);
    // The space bar still fires too.
    EXPECT_EQ(dialog.bindings().actionOf(Qt::Key_Space), Action::Fire);
}

TEST_F(KeysDialogTest, RefusesATakenKeyAndTheProgramsOwn)
{
    // Two kinds of refusal: the first two keys already belong to another action, and the message
    // names that action in both languages; the rest are kept by the program. Only a part of the
    // message is compared, so the wording around it may change.
    const struct {
        int key;
        const char* says;
    } refused[] = {
        {Qt::Key_Left, "Pil vänster används redan till Vänster/Left arrow is already used for Left"},
        {Qt::Key_Return, "Enter används redan till Starta/Enter is already used for Start"},
        {Qt::Key_P, "is used by the program"},
        {Qt::Key_F11, "is used by the program"},
        {Qt::Key_F10, "is used by the program"},
        // Escape too is only refused: the dialog stays open.
        {Qt::Key_Escape, "is used by the program"},
    };
    KeysDialog dialog(KeyBindings::defaults(), PadButtons{}, nullptr);
    // Shown for real, since the visibility check in the loop would mean nothing for a dialog that
    // was never open.
    dialog.show();
    for (const auto& r : refused) {
        dialog.placeButton(Action::Fire, 0).click();
        press(dialog, r.key);
        EXPECT_NE(dialog.status().toStdString().find(r.says), std::string::npos) << dialog.status().toStdString();
        EXPECT_EQ(dialog.placeButton(Action::Fire, 0).text(), "Space");
        EXPECT_TRUE(dialog.isVisible());
    }
    // Compares the whole set, so a refused key that slipped into some other place than the one
    // clicked would be noticed too.
    EXPECT_EQ(dialog.bindings(), KeyBindings::defaults());
    dialog.hide();
}

TEST_F(KeysDialogTest, BackspaceEmptiesASecondPlaceAndResetBringsBackTheUsualKeys)
{
    KeysDialog dialog(KeyBindings::defaults(), PadButtons{}, nullptr);
    dialog.placeButton(Action::Start, 1).click();
    press(dialog, Qt::Key_Backspace);
    // 0 in the list of keys stands for an empty place.
    EXPECT_EQ(dialog.bindings().keys(Action::Start)[1], 0);
    // The first place can not be emptied.
    dialog.placeButton(Action::Start, 0).click();
    press(dialog, Qt::Key_Backspace);
    EXPECT_EQ(dialog.bindings().keys(Action::Start)[0], Qt::Key_Return);
    // Makes a change in a first place as well, so that the reset has both a replaced key and an
    // emptied second place to bring back.
    dialog.placeButton(Action::Left, 0).click();
    press(dialog, Qt::Key_A);
    EXPECT_EQ(dialog.placeButton(Action::Left, 0).text(), "A");
    dialog.resetButton().click();
    EXPECT_EQ(dialog.bindings(), KeyBindings::defaults());
    EXPECT_EQ(dialog.placeButton(Action::Left, 0).text(), "Left");
}

TEST(KeysParagraph, NamesTheKeysInUseInTheRulesLanguage)
{
    KeyBindings keys = KeyBindings::defaults();
    // assign can refuse a key; without these two the texts below would be compared for the wrong
    // bindings, so the test stops here if one fails.
    ASSERT_TRUE(keys.assign(Action::Fire, 0, Qt::Key_Control));
    ASSERT_TRUE(keys.assign(Action::Left, 1, Qt::Key_A));
    const std::string english = keysParagraph(keys, false);
    // rfind with start 0 can only match at the very beginning, so a result of 0 means that the
    // text starts with these words.
    EXPECT_EQ(english.rfind("Your keys (View, Keys): Left: Left arrow or A; Right: Right arrow", 0), 0u) << english;
    EXPECT_NE(english.find("; Fire: Ctrl"), std::string::npos) << english;
    EXPECT_NE(english.find("; Start: Enter or Num Enter"), std::string::npos) << english;
    EXPECT_EQ(english.back(), '.');
    const std::string swedish = keysParagraph(keys, true);
    EXPECT_EQ(swedish.rfind("Dina tangenter (Visa, Tangenter): Vänster: Pil vänster eller A; Höger: Pil höger", 0), 0u)
        << swedish;
    // No English key name is left in the Swedish text.
    for (const char* word : {"Left", "Right", "Down", "arrow", "Space", "Control", "Return"})
        EXPECT_EQ(swedish.find(word), std::string::npos) << word << " in: " << swedish;
}

class AccessControlTest : public testing::WithQtApp, public ::testing::Test {
protected:
    AccessControlTest()
    {
        // The path must be set before the store is opened: QSettings applies it only to objects
        // created afterwards. The body also runs after all members are built, so access is
        // constructed on a store not yet opened, and a test that wants stored values calls load
        // itself.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        settings.open("AccessControlTest", "Store");
        window.create();
    }

    // Searches the menu and its submenus depth first and gives the first action with that number,
    // or null. An action without data reads as 0, so 0 is no use as an id to look for.
    QAction* item(QMenu& menu, std::uint16_t id)
    {
        for (QAction* a : menu.actions()) {
            if (a->data().toUInt() == id)
                return a;
            if (a->menu() != nullptr)
                if (QAction* inner = item(*a->menu(), id))
                    return inner;
        }
        return nullptr;
    }

    // The order matters: access is given the window and the store, so they are declared before it
    // and outlive it.
    QTemporaryDir folder;
    SettingsStore settings;
    MainWindow window;
    int dialogsDone = 0;
    // What the pretended dialog answers. Empty means cancelled.
    std::optional<KeyBindings> answer;
    std::optional<PadButtons> padAnswer;
    // Stands in for the dialog: false leaves both arguments untouched, true hands back the
    // prepared keys. Without a padAnswer the buttons passed in are returned as they came.
    AccessControl access{window, settings, nullptr, [this] { ++dialogsDone; },
                         [this](KeyBindings& keys, PadButtons& buttons) {
                             if (!answer)
                                 return false;
                             keys = *answer;
                             buttons = padAnswer.value_or(buttons);
                             return true;
                         }};
};

TEST_F(AccessControlTest, ChosenKeysDriveTheGameKeysAndAreKept)
{
    KeyBindings chosen = KeyBindings::defaults();
    ASSERT_TRUE(chosen.assign(Action::Fire, 0, Qt::Key_X));
    answer = chosen;
    EXPECT_TRUE(access.carryOut(command::keys));
    EXPECT_EQ(dialogsDone, 1);
    // The player's key is translated to the key the game knows: X now gives the game's Space. The
    // space bar itself gives nothing, because X took its place 0 instead of being added in place
    // 1.
    EXPECT_EQ(window.keys().gameKey(Qt::Key_X), Key::Space);
    EXPECT_FALSE(window.keys().gameKey(Qt::Key_Space));
    EXPECT_EQ(settings.readString("keyFire").value_or(""), "X");
    // Both places of an action are kept in one string, with Qt's names and a space between: Return
    // is the main Enter key, Enter the one on the number pad.
    EXPECT_EQ(settings.readString("keyStart").value_or(""), "Return Enter");

    // Cancelled: nothing changes, the dialog still counts as one.
    answer.reset();
    EXPECT_TRUE(access.carryOut(command::keys));
    EXPECT_EQ(dialogsDone, 2);
    EXPECT_EQ(window.keys().gameKey(Qt::Key_X), Key::Space);

    // The next run reads them back.
    MainWindow next;
    AccessControl again(next, settings, nullptr, {}, [](KeyBindings&, PadButtons&) { return false; });
    again.load();
    EXPECT_EQ(next.keys().bindings(), chosen);
    EXPECT_EQ(again.padButtons(), PadButtons{});
}

TEST_F(AccessControlTest, ThePadsButtonsAreKeptByNameAndNeverBothOnOne)
{
    answer = KeyBindings::defaults();
    padAnswer = PadButtons{PadButton::RightShoulder, PadButton::Y};
    access.carryOut(command::keys);
    // The callback's buttons must reach AccessControl as well as the store; the strings below are
    // the names load has to understand.
    EXPECT_EQ(access.padButtons(), *padAnswer);
    EXPECT_EQ(settings.readString(setting::padFire).value_or(""), "rightshoulder");
    EXPECT_EQ(settings.readString(setting::padStart).value_or(""), "y");
    // Stored names may have been edited by hand. One that is not allowed falls back alone: "back"
    // for fire gives A, while x for start stays. Two that are each allowed but equal, as y and y,
    // bring both back to the defaults.
    const struct {
        const char* fire;
        const char* start;
        PadButtons read;
    } cases[] = {
        {"b", "x", {PadButton::B, PadButton::X}},
        {"back", "x", {PadButton::A, PadButton::X}},
        {"y", "y", {}},
        {"start", "", {}},
    };
    for (const auto& c : cases) {
        settings.writeString(setting::padFire, c.fire);
        settings.writeString(setting::padStart, c.start);
        // The same object loads every row, so a row also shows that nothing of the row before it
        // is left.
        access.load();
        EXPECT_EQ(access.padButtons(), c.read) << c.fire << " " << c.start;
    }
}

TEST_F(KeysDialogTest, ThePadsFireAndStartAreChosenAndNeverTheSameButton)
{
    KeysDialog dialog(KeyBindings::defaults(), PadButtons{}, nullptr);
    EXPECT_EQ(dialog.padChoice(Action::Fire).currentText(), "a");
    EXPECT_EQ(dialog.padChoice(Action::Start).currentText(), "start");
    EXPECT_TRUE(dialog.choosePadButton(Action::Fire, PadButton::B));
    // Fire has just taken B, so Start is refused it: the call gives false, the status says why,
    // and the box still shows the old button.
    EXPECT_FALSE(dialog.choosePadButton(Action::Start, PadButton::B));
    EXPECT_NE(dialog.status().toStdString().find("is already used"), std::string::npos);
    EXPECT_EQ(dialog.padChoice(Action::Start).currentText(), "start");
    EXPECT_EQ(dialog.padButtons(), (PadButtons{PadButton::B, PadButton::Start}));
    dialog.resetButton().click();
    EXPECT_EQ(dialog.padButtons(), PadButtons{});
    EXPECT_EQ(dialog.padChoice(Action::Fire).currentText(), "a");
}

TEST_F(AccessControlTest, TheColourChoiceReachesThePictureAndIsKept)
{
    access.load();
    EXPECT_EQ(window.view().colourChoice(), ColourMode::Game);
    // The commands run from colourFirst in the order of colourModes, so each one must select the
    // mode at the same index and store that mode's name.
    for (std::size_t i = 0; i < colourModes.size(); ++i) {
        EXPECT_TRUE(access.carryOut(static_cast<std::uint16_t>(command::colourFirst + i)));
        EXPECT_EQ(window.view().colourChoice(), colourModes[i]);
        EXPECT_EQ(settings.readString(setting::colourMode).value_or(""), colourModeName(colourModes[i]));
    }
    access.chooseColours(ColourMode::GreenWeak);
    MainWindow next;
    AccessControl again(next, settings, nullptr, {}, {});
    again.load();
    EXPECT_EQ(next.view().colourChoice(), ColourMode::GreenWeak);

    // An unknown name must lead to Game, not leave the mode as it was; the window has GreenWeak at
    // this point, so the two can be told apart.
    settings.writeString(setting::colourMode, "sepia");
    again.load();
    EXPECT_EQ(next.view().colourChoice(), ColourMode::Game);
    // One past the last mode belongs to no colour, and carryOut says so with false.
    EXPECT_FALSE(access.carryOut(static_cast<std::uint16_t>(command::colourFirst + colourModes.size())));
}

TEST_F(AccessControlTest, TheMenuEntriesPostTheirCommands)
{
    QMenu& menu = *window.menuBar()->addMenu(QStringLiteral("Visa/View"));
    access.install(menu);
    QAction* keys = item(menu, command::keys);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->text(), QString::fromUtf8("Tangenter/Keys…"));
    // Triggering an entry only posts its number to the window; nothing is carried out until
    // someone takes the command, which the test does here.
    keys->trigger();
    EXPECT_EQ(window.takeCommand(), command::keys);

    // install adds the colours last, so the submenu is found at the end.
    QAction* colours = menu.actions().back();
    ASSERT_NE(colours->menu(), nullptr);
    EXPECT_EQ(colours->text(), QString::fromUtf8("Färger/Colours"));
    ASSERT_EQ(colours->menu()->actions().size(), static_cast<qsizetype>(colourModes.size()));
    access.chooseColours(ColourMode::BlueWeak);
    // The check marks are brought up to date when the menu is about to open. The test never opens
    // it, so it sends the signal itself after changing the mode behind the menu's back.
    emit colours->menu()->aboutToShow();
    QAction* blue = item(menu, static_cast<std::uint16_t>(command::colourFirst + 3));
    ASSERT_NE(blue, nullptr);
    EXPECT_TRUE(blue->isChecked());
    EXPECT_EQ(blue->text(), QString::fromUtf8("Blåsvag/Blue-weak"));
    item(menu, command::colourFirst)->trigger();
    EXPECT_EQ(window.takeCommand(), command::colourFirst);
}

} // namespace
} // namespace vk
