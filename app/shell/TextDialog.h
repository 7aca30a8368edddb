// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The modal dialog that shows the rules and about texts. Its caption has no
// buttons and Escape does nothing: it closes through its OK button, or
// through a close box that a window manager draws regardless, as OK.

#include <QDialog>

#include <string>

class QPlainTextEdit;
class QPushButton;

namespace vk {

class TextDialog final : public QDialog {
public:
    // A further paragraph, when given, ends the text (the rules name the
    // player's keys in it).
    TextDialog(int selector, QWidget* owner, const std::string& lastParagraph = {});

    QPlainTextEdit& textView() { return *text; }
    QPushButton& okButton() { return *ok; }

    // Escape lands here; the dialog stays open.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;
    // A window manager's minimise box would hide the dialog and, with it,
    // the game window it blocks: it comes straight back.
    void changeEvent(QEvent* event) override;

private:
    QPlainTextEdit* text;
    QPushButton* ok;
};

} // namespace vk
