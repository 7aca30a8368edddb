// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/Texts.h"

#include "platform/qt/testing/QtTestApp.h"

#include "app/shell/TextDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>

namespace vk {
namespace {

// Looks for the UTF-8 bytes of the three lower-case letters. Capitals do not count, so a text
// whose only such letter is a capital would pass for English.
bool hasSwedishLetters(const std::string& text)
{
    for (const char* letter : {"å", "ä", "ö"})
        if (text.find(letter) != std::string::npos)
            return true;
    return false;
}

TEST(Texts, EachSelectorHasItsCaptionLanguageAndContent)
{
    const struct {
        const char* caption;
        bool swedish;
        std::vector<const char*> holds;
    } cases[] = {
        {"Spelregler",
         true,
         {"447\u00a0447", "lådor", "körsbär", "piltangenterna", "mellanslag", "håll in piltangenten mot lådan", "F11",
          "Esc", "Lycka till"}},
        {"Tävlingsregler", true, {"medlem", "innan du stänger spelet", "Sverige", "vinstskatt"}},
        {"Om Kavlo", true, {"gratis", "sägas upp", "priser", "@kavlo.example"}},
        {"About Kavlo", false, {"free", "e-mail", "cancelled", "Swedish citizens", "@kavlo.example"}},
        {"How to play",
         false,
         {"447\u00a0447", "cherries", "cursor keys", "space bar", "hold the cursor key toward it", "F11", "Esc",
          "Good luck"}},
    };
    // Every selector below dialogTextCount needs a row above; a new text without one would read
    // past the end of the array.
    for (int selector = 0; selector < dialogTextCount; ++selector) {
        const auto& c = cases[selector];
        const DialogText& text = dialogText(selector);
        EXPECT_STREQ(text.caption, c.caption);
        const std::string body = text.text;
        EXPECT_EQ(hasSwedishLetters(body), c.swedish) << c.caption;
        for (const char* part : c.holds)
            EXPECT_NE(body.find(part), std::string::npos) << c.caption << ": " << part;
        // The sponsor's number is never split over two lines.
        EXPECT_EQ(body.find("447 447"), std::string::npos) << c.caption;
        // Paragraphs, separated by one empty line.
        EXPECT_NE(body.find("\n\n"), std::string::npos) << c.caption;
        // Three line ends in a row would be two empty lines.
        EXPECT_EQ(body.find("\n\n\n"), std::string::npos) << c.caption;
    }
    // A selector outside the table falls back to the text of selector 0.
    EXPECT_STREQ(dialogText(7).caption, "Spelregler");
}

class TextDialogTest : public testing::WithQtApp, public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog.show();
        // Handles the events that showing the window has queued, so that each test starts from a
        // settled window.
        QCoreApplication::processEvents();
    }
    // Selector 1 is the competition rules, which the tests below compare with. Members are built
    // after the base classes, so WithQtApp is constructed before this widget, which cannot exist
    // without a QApplication.
    TextDialog dialog{1, nullptr};
};

TEST_F(TextDialogTest, ShowsTheCaptionAndTheTextReadOnly)
{
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Tävlingsregler"));
    EXPECT_EQ(dialog.textView().toPlainText(), QString::fromUtf8(dialogText(1).text));
    EXPECT_TRUE(dialog.textView().isReadOnly());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowSystemMenuHint);
}

TEST_F(TextDialogTest, EscapeLeavesItOpen)
{
    // QDialog by itself rejects on Escape, which hides the dialog. The visibility is the telling
    // check, as result() is 0 both before any answer and after a rejection.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(TextDialogTest, AWindowManagersCloseBoxActsAsOk)
{
    // No maximise either: the size is fixed.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    // QDialog's own handling of a close is a rejection with result 0, so Accepted shows that the
    // dialog treats it differently.
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(TextDialogTest, AMinimisedDialogComesStraightBack)
{
    // Minimised, it would hide the game window it blocks, with no way back
    // where there is no task bar.
    dialog.showMinimized();
    // Coming back may take more than one round of events, as one handler can queue work for the
    // next. The fixed count keeps a failure from hanging the test.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(dialog.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(TextDialogTest, OkClosesIt)
{
    // As the default button it is also pressed by Enter.
    EXPECT_TRUE(dialog.okButton().isDefault());
    dialog.okButton().click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
} // namespace vk
