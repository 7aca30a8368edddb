// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog where the player chooses the keys of the game's actions: a row
// per action with its two places, each a button that shows the key and,
// once clicked, takes the next key pressed. A refused key (one the program
// uses, or one already taken) leaves the place as it was and the reason is
// shown under the rows. Backspace while a place listens empties it (not the
// first place of an action). The game pad's fire and start buttons are
// chosen from lists below. Nothing is kept until OK.

#include "platform/qt/KeyBindings.h"
#include "platform/sdl/PadMapping.h"

#include <QDialog>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace vk {

class KeysDialog final : public QDialog {
public:
    KeysDialog(const KeyBindings& current, const PadButtons& currentPad, QWidget* owner);

    const KeyBindings& bindings() const { return chosen; }
    const PadButtons& padButtons() const { return chosenPad; }
    // The game pad's buttons for fire and start; one the other holds is
    // refused.
    bool choosePadButton(Action action, PadButton button);
    QComboBox& padChoice(Action action);

    // The place whose button was clicked: it takes the next key.
    void listen(Action action, std::size_t place);
    bool isListening() const { return listening.has_value(); }
    // What the status line under the rows says.
    QString status() const;
    QPushButton& placeButton(Action action, std::size_t place);
    QPushButton& resetButton() { return *reset; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Place {
        Action action;
        std::size_t place;
    };
    void offer(int qtKey);
    void showKeys();

    void showPad();

    KeyBindings chosen;
    PadButtons chosenPad;
    QComboBox* padFire;
    QComboBox* padStart;
    std::array<std::array<QPushButton*, keysPerAction>, actionCount> buttons{};
    QLabel* message;
    QPushButton* reset;
    std::optional<Place> listening;
};

} // namespace vk
