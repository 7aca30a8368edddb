// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The address of a web page that could not be handed to a browser, shown so
// that the player can open it by hand: selectable, with a button that copies
// it to the clipboard.

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;

namespace vk {

namespace addressText {
inline constexpr const char* caption = "Webbadress/Web address";
inline constexpr const char* explanation = "Adressen kunde inte lämnas till en webbläsare. Öppna den själv:/"
                                           "The address could not be handed to a web browser. Open it yourself:";
inline constexpr const char* copy = "Kopiera/Copy";
inline constexpr const char* copied = "Kopierad/Copied";
} // namespace addressText

class AddressDialog final : public QDialog {
public:
    AddressDialog(const std::string& address, QWidget* owner);

    QLineEdit& addressField() { return *field; }
    QPushButton& copyButton() { return *copy; }
    QPushButton& okButton() { return *ok; }

private:
    QLineEdit* field;
    QPushButton* copy;
    QPushButton* ok;
};

} // namespace vk
