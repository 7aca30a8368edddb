// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two dialogs of a score registration: the prompt after a game that beat
// the best score, and the login dialog that sends it. Both are modal and
// owned by the main window.

#include "app/shell/LoginSession.h"

#include <QDialog>

#include <memory>
#include <thread>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vk {

class RegisterPrompt final : public QDialog {
public:
    explicit RegisterPrompt(QWidget* owner);

    // True when the player answered yes.
    bool ask() { return exec() == QDialog::Accepted; }

    QLabel& question() { return *questionText; }
    QPushButton& yesButton() { return *yes; }
    QPushButton& noButton() { return *no; }

private:
    QLabel* questionText;
    QPushButton* yes;
    QPushButton* no;
};

class LoginDialog final : public QDialog {
public:
    // A fixed dialog with a caption and no system menu (so no close box);
    // a window manager that heeds the hints draws no minimise or maximise
    // box either.
    static constexpr Qt::WindowFlags loginWindowFlags =
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

    LoginDialog(LoginSession& session, QWidget* owner);
    ~LoginDialog() override;

    QLineEdit& userNameField() { return *userName; }
    QLineEdit& passwordField() { return *password; }
    QPushButton& okButton() { return *ok; }
    QPushButton& cancelButton() { return *cancel; }
    QPushButton& newUserButton() { return *newUser; }
    // The line that tells the player what went wrong; hidden when empty.
    QLabel& noticeLine() { return *notice; }
    bool isSending() const { return sending; }

    // Cancel, Escape and the window's close request; nothing while sending.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void send();
    void post(const MachineFacts& facts);
    void react(const ReplyOutcome& outcome);
    void setSending(bool on);
    void showNotice(const QString& text);

    LoginSession& session;
    QLineEdit* userName;
    QLineEdit* password;
    QPushButton* ok;
    QPushButton* cancel;
    QPushButton* newUser;
    QLabel* notice;
    FormExchange* exchange;
    std::thread measuring;
    bool sending = false;
};

} // namespace vk
