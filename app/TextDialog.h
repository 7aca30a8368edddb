#pragma once
// The modal dialog that shows the rules and about texts. It closes only
// through its OK button: Escape and the window's close request do nothing.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace vk {

class TextDialog final : public QDialog {
public:
    TextDialog(int selector, QWidget* owner);

    QPlainTextEdit& textView() { return *text; }
    QPushButton& okButton() { return *ok; }

    // Escape lands here; the dialog stays open.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPlainTextEdit* text;
    QPushButton* ok;
};

} // namespace vk
