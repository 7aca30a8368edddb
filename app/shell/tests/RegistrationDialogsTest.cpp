// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/RegistrationDialogs.h"

#include "core/score/ReceivedForm.h"

#include "platform/qt/testing/LoopbackPeer.h"
#include "platform/qt/testing/QtTestApp.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace vk {
namespace {

using testing::LoopbackPeer;
using testing::spinUntil;

TEST(RegisterPrompt, AsksInBothLanguagesWithYesAsTheDefault)
{
    testing::qtTestApp();
    RegisterPrompt prompt(nullptr);
    EXPECT_EQ(prompt.windowTitle(), "Registrera/Register");
    EXPECT_EQ(prompt.question().text(),
              "Vill du skicka din highscore till Internet?\n\n"
              "Would You like to submit your highscore to the Internet??");
    EXPECT_EQ(prompt.yesButton().text(), "Ja/Yes");
    EXPECT_EQ(prompt.noButton().text(), "Nej/No");
    EXPECT_TRUE(prompt.yesButton().isDefault());

    prompt.show();
    ASSERT_TRUE(spinUntil([&] { return prompt.isVisible(); }));
    EXPECT_EQ(prompt.focusWidget(), &prompt.yesButton());
    prompt.yesButton().click();
    EXPECT_EQ(prompt.result(), QDialog::Accepted);

    RegisterPrompt second(nullptr);
    second.show();
    second.noButton().click();
    EXPECT_EQ(second.result(), QDialog::Rejected);

    // The prompt has a system menu; its close box answers No.
    RegisterPrompt closed(nullptr);
    closed.show();
    ASSERT_TRUE(spinUntil([&] { return closed.isVisible(); }));
    closed.close();
    EXPECT_FALSE(closed.isVisible());
    EXPECT_EQ(closed.result(), QDialog::Rejected);
}

class LoginDialogTest : public testing::WithQtApp, public ::testing::Test {
protected:
    LoginDialogTest()
    {
        submission.startUp(std::nullopt);
        submission.checkBestScore(true, 40, 61000);
    }

    LoginSession& session()
    {
        loginSession = std::make_unique<LoginSession>(
            LoginSession{submission, "http://127.0.0.1:" + std::to_string(peer.port()) + "/r0003.asp",
                         FormExchange::Options{std::chrono::milliseconds(3000), false},
                         [this] {
                             ++measurements;
                             // A slow measurement, as the real one is; the interface must
                             // go on meanwhile.
                             std::this_thread::sleep_for(std::chrono::milliseconds(measureMilliseconds));
                             return MachineFacts{1234, "CPU INTEL PENTIUM", {5u, 600u}};
                         },
                         [] { return std::uint32_t{90000}; },
                         [this](const PortalPage& page) { opened.push_back(page); }, [this] { ++registrations; }});
        return *loginSession;
    }

    void fill(LoginDialog& dialog, const QString& user, const QString& pass)
    {
        dialog.userNameField().setText(user);
        dialog.passwordField().setText(pass);
    }

    // Clicks OK on the "Reg OK" box when it comes, and remembers its text.
    void answerMessageBoxes()
    {
        auto* poll = new QTimer(&owner);
        QObject::connect(poll, &QTimer::timeout, poll, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                messageBoxes.push_back(box->windowTitle() + "|" + box->text());
                box->button(QMessageBox::Ok)->click();
            }
        });
        poll->start(20);
    }

    ScoreSubmission submission;
    LoopbackPeer peer;
    std::unique_ptr<LoginSession> loginSession;
    int measureMilliseconds = 0;
    std::atomic<int> measurements = 0;
    std::vector<PortalPage> opened;
    int registrations = 0;
    std::vector<QString> messageBoxes;
    QObject owner;
};

TEST_F(LoginDialogTest, IsAFixedDialogWithoutWindowBoxes)
{
    LoginDialog dialog(session(), nullptr);
    dialog.show();
    ASSERT_TRUE(spinUntil([&] { return dialog.isVisible(); }));
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    for (const Qt::WindowType box : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                     Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint})
        EXPECT_FALSE(flags.testFlag(box)) << box;
    // Without the customising hint a dialog gets its system's boxes back.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

TEST_F(LoginDialogTest, ShowsTheBestScoreAndTheFormsFields)
{
    LoginDialog dialog(session(), nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Registrera din poäng/Register your score (40)");
    EXPECT_EQ(dialog.okButton().text(), "OK");
    EXPECT_TRUE(dialog.okButton().isDefault());
    EXPECT_EQ(dialog.cancelButton().text(), "Avbryt/Cancel");
    EXPECT_EQ(dialog.newUserButton().text(), "Ny Användare/New User");
    EXPECT_EQ(dialog.userNameField().maxLength(), 64);
    EXPECT_EQ(dialog.passwordField().maxLength(), 16);
    EXPECT_EQ(dialog.passwordField().echoMode(), QLineEdit::Password);
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(dialog.noticeLine().isHidden());
    EXPECT_EQ(dialog.noticeLine().textFormat(), Qt::PlainText);
}

TEST_F(LoginDialogTest, TheFocusGoesToTheFirstEmptyField)
{
    const struct {
        const char* user;
        const char* pass;
        int expected; // 0 user name, 1 password, 2 OK
    } cases[] = {{"", "", 0}, {"eva@example.se", "", 1}, {"eva@example.se", "pw", 2}};
    for (const auto& c : cases) {
        submission.startUp(std::string(c.user));
        submission.checkBestScore(true, 40, 0);
        if (*c.pass != '\0') {
            // The password comes from an earlier send in this run.
            submission.prepareSend(c.user, c.pass, 0);
            submission.finishSend(failedExchange(resultTimedOut, ""));
        }
        LoginDialog dialog(session(), nullptr);
        dialog.show();
        ASSERT_TRUE(spinUntil([&] { return dialog.isVisible(); }));
        QWidget* expected[] = {&dialog.userNameField(), &dialog.passwordField(), &dialog.okButton()};
        EXPECT_EQ(dialog.focusWidget(), expected[c.expected]) << c.user << "/" << c.pass;
        EXPECT_EQ(dialog.userNameField().text().toStdString(), c.user);
        EXPECT_EQ(dialog.passwordField().text().toStdString(), c.pass);
    }
}

TEST_F(LoginDialogTest, AnEmptyFieldSendsNothing)
{
    LoginDialog dialog(session(), nullptr);
    dialog.show();
    fill(dialog, "eva@example.se", "");
    dialog.okButton().click();
    fill(dialog, "", "pw");
    dialog.okButton().click();
    QApplication::processEvents();
    EXPECT_FALSE(dialog.isSending());
    EXPECT_EQ(dialog.okButton().text(), "OK");
    EXPECT_EQ(measurements, 0);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(LoginDialogTest, ARegistrationSendsTheFormAndClosesWithRegOk)
{
    measureMilliseconds = 300;
    peer.setAnswer("0\n1");
    answerMessageBoxes();
    LoginDialog dialog(session(), nullptr);
    dialog.show();
    fill(dialog, "eva@example.se", "hemligt");
    dialog.okButton().click();

    // Sending: nothing reacts, and the interface thread is free.
    EXPECT_TRUE(dialog.isSending());
    EXPECT_EQ(dialog.okButton().text(), "Skickar/Sending...");
    EXPECT_FALSE(dialog.okButton().isEnabled());
    EXPECT_FALSE(dialog.cancelButton().isEnabled());
    EXPECT_FALSE(dialog.userNameField().isEnabled());
    bool timerRan = false;
    QTimer::singleShot(50, &owner, [&] { timerRan = true; });
    dialog.reject(); // Escape while sending
    EXPECT_TRUE(spinUntil([&] { return timerRan; }, 1000));
    EXPECT_TRUE(dialog.isSending());
    EXPECT_TRUE(dialog.isVisible());

    ASSERT_TRUE(spinUntil([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(registrations, 1);
    EXPECT_EQ(messageBoxes, std::vector<QString>{"Reg OK|Din poäng har registrerats/Your score has been registred"});
    EXPECT_EQ(submission.bestScore(), 0);
    EXPECT_EQ(submission.form().score, 0);
    EXPECT_TRUE(opened.empty());

    ASSERT_EQ(peer.requests().size(), 1);
    const FormReading reading = readForm(peer.requests().front().body.toStdString());
    ASSERT_TRUE(reading.ok()) << describe(reading.problem);
    EXPECT_EQ(reading.form.userName, "eva@example.se");
    EXPECT_EQ(reading.form.password, "hemligt");
    EXPECT_EQ(reading.form.score, 40);
    EXPECT_EQ(reading.form.gameTime, 61000);
    EXPECT_EQ(reading.form.lifetimePlayTime, 90000);
    EXPECT_EQ(reading.form.speedCount, 1234);
}

TEST_F(LoginDialogTest, WhatTheDialogDoesWithEachAnswer)
{
    const struct {
        const char* name;
        QByteArray reply;
        LoopbackPeer::Behaviour behaviour;
        std::vector<PortalPage> pages;
        bool closes;
        const char* noticeHas;
    } cases[] = {
        {"no such member",
         "2 no such member",
         LoopbackPeer::Behaviour::answer,
         {portalPage::memberRegistration()},
         false,
         "no such member"},
        {"wrong password",
         "3",
         LoopbackPeer::Behaviour::answer,
         {portalPage::forgottenPassword("eva+1@example.se")},
         false,
         "The server refused the score: the password is wrong"},
        {"unknown code alone", "7", LoopbackPeer::Behaviour::answer, {}, false, "(answer 7). Try again later"},
        {"unknown code", "9 the table is full", LoopbackPeer::Behaviour::answer, {}, false, "the table is full"},
        {"an error page", "<html>oops</html>", LoopbackPeer::Behaviour::answer, {}, false, "not understood"},
        {"cut off", "0 registered, said at length", LoopbackPeer::Behaviour::cutInTheMiddle, {}, false, "broken off"},
        {"new version",
         "2\n3",
         LoopbackPeer::Behaviour::answer,
         {portalPage::newVersion(3), portalPage::memberRegistration()},
         true,
         ""},
    };
    for (const auto& c : cases) {
        opened.clear();
        peer.setAnswer(c.reply);
        peer.setBehaviour(c.behaviour);
        LoginDialog dialog(session(), nullptr);
        dialog.show();
        fill(dialog, "eva+1@example.se", "pw");
        dialog.okButton().click();
        ASSERT_TRUE(spinUntil([&] { return !dialog.isSending(); })) << c.name;
        EXPECT_EQ(opened, c.pages) << c.name;
        EXPECT_EQ(!dialog.isVisible(), c.closes) << c.name;
        EXPECT_EQ(registrations, 0) << c.name;
        EXPECT_EQ(submission.bestScore(), 40) << c.name;
        if (!c.closes) {
            EXPECT_EQ(dialog.okButton().text(), "Försök igen/Try again") << c.name;
            EXPECT_TRUE(dialog.okButton().isEnabled()) << c.name;
            EXPECT_TRUE(dialog.noticeLine().isVisible()) << c.name;
            EXPECT_TRUE(dialog.noticeLine().text().contains(QString::fromUtf8(c.noticeHas)))
                << c.name << ": " << dialog.noticeLine().text().toStdString();
        }
    }
}

TEST_F(LoginDialogTest, AServerThatNeverAnswersEndsInTryAgain)
{
    peer.setBehaviour(LoopbackPeer::Behaviour::silent);
    LoginSession& quick = session();
    quick.exchange.timeout = std::chrono::milliseconds(200);
    LoginDialog dialog(quick, nullptr);
    dialog.show();
    fill(dialog, "eva@example.se", "pw");
    dialog.okButton().click();
    ASSERT_TRUE(spinUntil([&] { return !dialog.isSending(); }));
    EXPECT_EQ(dialog.okButton().text(), "Försök igen/Try again");
    EXPECT_TRUE(dialog.noticeLine().text().contains("did not answer in time"));
    // Pressed again, it sends again.
    peer.setBehaviour(LoopbackPeer::Behaviour::answer);
    peer.setAnswer("3");
    dialog.okButton().click();
    ASSERT_TRUE(spinUntil([&] { return !dialog.isSending(); }));
    EXPECT_EQ(peer.requests().size(), 2);
    EXPECT_EQ(opened, std::vector<PortalPage>{portalPage::forgottenPassword("eva@example.se")});
}

TEST_F(LoginDialogTest, NewUserOpensThePortalAndCancelCloses)
{
    LoginDialog dialog(session(), nullptr);
    dialog.show();
    dialog.newUserButton().click();
    EXPECT_EQ(opened, std::vector<PortalPage>{portalPage::home()});
    EXPECT_TRUE(dialog.isVisible());
    dialog.cancelButton().click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(submission.bestScore(), 40);
}

TEST_F(LoginDialogTest, ANameTooLongForTheFormIsRefusedWithAWord)
{
    LoginDialog dialog(session(), nullptr);
    dialog.show();
    // 40 letters of two bytes each: within the field, beyond the form.
    fill(dialog, QString(40, QChar(0x00E5)), "pw");
    dialog.okButton().click();
    EXPECT_FALSE(dialog.isSending());
    EXPECT_TRUE(dialog.noticeLine().text().contains("too long"));
    EXPECT_EQ(measurements, 0);
}

} // namespace
} // namespace vk
