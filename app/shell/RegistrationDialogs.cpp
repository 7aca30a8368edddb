// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/RegistrationDialogs.h"

#include "core/score/RegistrationTexts.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace vk {

namespace {

// Builds the registration prompt and the login dialog, and carries a login through its steps. A
// click on OK runs send, which checks the fields through the session's submission and starts a
// thread to measure the machine; the result comes back to the dialog's own thread in post, and the
// server's reply ends in react. The sending flag spans all of this: it locks the controls and
// keeps the dialog open until react has dealt with the reply. After a failed attempt the dialog
// stays up with a notice, and the player can send again.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// The reply's text comes from the server: shown as plain text, whatever
// it holds.
QLabel* plainLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Adding the field to the layout makes the group its parent, so the parent the field was created
// with does not matter.
QGroupBox* fieldGroup(const char* title, QLineEdit* field, QWidget* parent)
{
    auto* group = new QGroupBox(text(title), parent);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(field);
    return group;
}

} // namespace

RegisterPrompt::RegisterPrompt(QWidget* owner)
    : QDialog(owner), questionText(plainLabel(this)), yes(new QPushButton(text(registrationText::yes), this)),
      no(new QPushButton(text(registrationText::no), this))
{
    setWindowTitle(text(registrationText::promptCaption));
    // The text has Windows line ends, while the label needs plain newlines.
    questionText->setText(text(registrationText::promptQuestion).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    yes->setDefault(true);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(questionText);
    layout->addLayout(buttons);
    // Ties the dialog to the size its layout asks for, so the player cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    yes->setFocus();
}

LoginDialog::LoginDialog(LoginSession& loginSession, QWidget* owner)
    : QDialog(owner, loginWindowFlags), session(loginSession), userName(new QLineEdit(this)),
      password(new QLineEdit(this)), ok(new QPushButton(text(registrationText::ok), this)),
      cancel(new QPushButton(text(registrationText::cancel), this)),
      newUser(new QPushButton(text(registrationText::newUser), this)), notice(plainLabel(this)),
      exchange(new FormExchange(this))
{
    const ScoreSubmission& submission = session.submission;
    setWindowTitle(QString::fromStdString(submission.loginCaption()));

    // The form's limits: a longer text is not taken, rather than cut.
    userName->setMaxLength(static_cast<int>(loginUserNameLength));
    password->setMaxLength(static_cast<int>(loginPasswordLength));
    password->setEchoMode(QLineEdit::Password);
    userName->setText(QString::fromStdString(submission.form().userName));
    password->setText(QString::fromStdString(submission.form().password));
    ok->setDefault(true);
    notice->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok, 1);
    buttons->addWidget(cancel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fieldGroup(registrationText::userNameGroup, userName, this));
    layout->addWidget(fieldGroup(registrationText::passwordGroup, password, this));
    layout->addWidget(notice);
    layout->addLayout(buttons);
    layout->addWidget(newUser);
    // Wide enough that a window manager shows the whole caption with the
    // score in it, beside its icon and buttons.
    constexpr int captionRoom = 200;
    // With a bold caption 250 pixels wide, 250 + 200 = 450 wins over this minimum, unless the
    // layout itself asks for more.
    constexpr int narrowest = 360;
    QFont captionFont = font();
    captionFont.setBold(true);
    // A fixed size: nothing in the dialog gains from more room, and a window
    // manager then offers no maximise box.
    setFixedSize(std::max({narrowest, QFontMetrics(captionFont).horizontalAdvance(windowTitle()) + captionRoom,
                           sizeHint().width()}),
                 sizeHint().height());

    connect(ok, &QPushButton::clicked, this, &LoginDialog::send);
    connect(cancel, &QPushButton::clicked, this, &LoginDialog::reject);
    // Opens the page and leaves the login open, so the player can come back and fill it in.
    connect(newUser, &QPushButton::clicked, this, [this] { session.openPage(portalPage::home()); });

    switch (submission.initialFocus()) {
    case LoginFocus::userName: userName->setFocus(); break;
    case LoginFocus::password: password->setFocus(); break;
    case LoginFocus::okButton: ok->setFocus(); break;
    }
}

// The thread's function holds a pointer to this dialog, and destroying a std::thread that is still
// joinable would terminate the program, so the destructor waits for it.
LoginDialog::~LoginDialog()
{
    // The measurement cannot be stopped; it ends within seconds.
    if (measuring.joinable())
        measuring.join();
}

// The Cancel button and Escape both arrive here. While sending, the call does nothing, because the
// measurement and the reply still need the dialog.
void LoginDialog::reject()
{
    if (!sending)
        QDialog::reject();
}

// Ignoring the event keeps the window open during a send; otherwise the base class handles the
// close.
void LoginDialog::closeEvent(QCloseEvent* event)
{
    if (sending) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void LoginDialog::send()
{
    if (sending)
        return;
    // The submission judges the fields first. Each result other than send returns before the
    // controls are locked or a thread is started.
    const SendStart start = session.submission.prepareSend(userName->text().toStdString(),
                                                           password->text().toStdString(), session.lifetimePlayTime());
    switch (start) {
    case SendStart::ignored: return;
    case SendStart::userNameTooLong: showNotice(text(registrationText::userNameTooLong)); return;
    case SendStart::passwordTooLong: showNotice(text(registrationText::passwordTooLong)); return;
    case SendStart::send: break;
    }
    setSending(true);
    // A thread from an earlier attempt has already queued its result but stays joinable until
    // joined, and assigning over a joinable std::thread terminates the program.
    if (measuring.joinable())
        measuring.join();
    // The speed count busies its thread for seconds; the dialog and the game
    // window keep painting meanwhile.
    measuring = std::thread([this, measure = session.measureFacts] {
        // Runs on the measuring thread with its own copy of the function, so it touches neither
        // the session nor a widget. The queued call then runs post on the dialog's thread, where
        // the widgets and the exchange may be used.
        const MachineFacts facts = measure();
        QMetaObject::invokeMethod(
            this, [this, facts] { post(facts); }, Qt::QueuedConnection);
    });
}

void LoginDialog::post(const MachineFacts& facts)
{
    // The form is read here, after the measurement; the fields have been locked since send, so it
    // matches what the player submitted.
    const std::string body = buildBody(session.submission.form(), facts);
    exchange->post(
        QUrl(QString::fromStdString(session.postAddress)), QByteArray::fromStdString(body),
        [this](const ReplyOutcome& outcome) { react(outcome); }, session.exchange);
}

void LoginDialog::react(const ReplyOutcome& outcome)
{
    // The submission turns the reply into instructions: pages to open, whether the score was
    // registered, and whether to close or which texts to show.
    const SendReaction reaction = session.submission.finishSend(outcome);
    for (const PortalPage& page : reaction.pages)
        session.openPage(page);
    if (reaction.registered) {
        session.scoreRegistered();
        // The message box blocks here with sending still set, so the login behind it stays locked
        // until the player has confirmed.
        QMessageBox registered(QMessageBox::NoIcon, text(registrationText::registeredCaption),
                               text(registrationText::registered), QMessageBox::Ok, this);
        registered.exec();
    }
    setSending(false);
    if (reaction.closeDialog) {
        done(QDialog::Accepted);
        return;
    }
    // Unlocking the controls leaves the sending text on the button, so the text for the next
    // attempt has to be set here.
    ok->setText(QString::fromStdString(reaction.buttonText));
    showNotice(QString::fromStdString(reaction.notice));
}

void LoginDialog::setSending(bool on)
{
    // Set before the controls change, as send, reject and closeEvent all test this flag. Turning
    // it on also clears the notice of the previous attempt.
    sending = on;
    if (on) {
        ok->setText(text(registrationText::sending));
        showNotice({});
    }
    for (QWidget* control : {static_cast<QWidget*>(userName), static_cast<QWidget*>(password),
                             static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel), static_cast<QWidget*>(newUser)})
        control->setEnabled(!on);
}

void LoginDialog::showNotice(const QString& line)
{
    notice->setText(line);
    notice->setVisible(!line.isEmpty());
    // Room for the line, and none left over without it.
    layout()->activate();
    // The width stays fixed and only the height follows the text. The notice wraps, so its height
    // depends on the width; when nothing visible depends on it, heightForWidth gives -1 and the
    // size hint is used instead.
    setFixedHeight(heightForWidth(width()) > 0 ? heightForWidth(width()) : sizeHint().height());
}

} // namespace vk
