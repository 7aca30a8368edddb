// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/KeysDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace vk {

namespace {

// Edits its own copies of the key and pad choices, which the caller reads back through bindings()
// and padButtons() once the dialog is accepted. A click on a place goes to listen(), which records
// the place in `listening`; event() then catches the next key press ahead of QDialog and hands it
// to offer(), where KeyBindings decides whether the key is refused. The pad lists go through
// choosePadButton() instead. Both paths change the copies first and then redraw from them with
// showKeys() or showPad(), so the widgets hold no choice of their own.
const char* const listeningText = "Tryck en tangent…/Press a key…";

// Key 0 stands for an empty place and is drawn as a dash.
QString shownName(int qtKey) { return qtKey == 0 ? QStringLiteral("–") : QString::fromStdString(keyName(qtKey)); }

// The action's numeric value is its row in `buttons`, so it must stay below actionCount.
std::size_t at(Action action) { return static_cast<std::size_t>(action); }

} // namespace

KeysDialog::KeysDialog(const KeyBindings& current, const PadButtons& currentPad, QWidget* owner)
    : QDialog(owner), chosen(current), chosenPad(currentPad), padFire(new QComboBox(this)),
      padStart(new QComboBox(this)), message(new QLabel(this)),
      reset(new QPushButton(QString::fromUtf8("Återställ/Reset"), this))
{
    setWindowTitle(QStringLiteral("Tangenter/Keys"));
    setModal(true);
    auto* grid = new QGridLayout;
    int row = 0;
    for (Action action : gameActions) {
        grid->addWidget(new QLabel(QString::fromUtf8(actionText(action)), this), row, 0);
        for (std::size_t p = 0; p < keysPerAction; ++p) {
            auto* button = new QPushButton(this);
            // The buttons take no key themselves: Return and the space bar
            // may be the very keys the player wants to choose.
            button->setFocusPolicy(Qt::NoFocus);
            button->setAutoDefault(false);
            buttons[at(action)][p] = button;
            // Column 0 holds the action's text, so place 0 lands in column 1.
            grid->addWidget(button, row, static_cast<int>(p) + 1);
            connect(button, &QPushButton::clicked, this, [this, action, p] { listen(action, p); });
        }
        ++row;
    }
    grid->addWidget(new QLabel(QString::fromUtf8("Handkontroll/Game pad"), this), row++, 0);
    for (auto [action, box] : {std::pair{Action::Fire, padFire}, std::pair{Action::Start, padStart}}) {
        grid->addWidget(new QLabel(QString::fromUtf8(actionText(action)), this), row, 0);
        // The button's value travels as item data, so that reading a choice and showing one do not
        // depend on the order of the list.
        for (PadButton button : vk::padButtons)
            box->addItem(QString::fromLatin1(padButtonName(button)), static_cast<int>(button));
        box->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(box, row++, 1);
        // activated comes only from the player's own choice, not from setCurrentIndex(), so
        // showPad() can set the lists without ending up here again.
        connect(box, &QComboBox::activated, this, [this, action, box](int index) {
            choosePadButton(action, static_cast<PadButton>(box->itemData(index).toInt()));
        });
    }
    message->setWordWrap(true);
    message->setText(QString::fromUtf8("Klicka på en plats och tryck tangenten/Click a place and press the key"));
    reset->setFocusPolicy(Qt::NoFocus);
    reset->setAutoDefault(false);
    connect(reset, &QPushButton::clicked, this, [this] {
        chosen = KeyBindings::defaults();
        chosenPad = PadButtons{};
        // Cleared before showKeys(), which would otherwise still draw the waiting mark on the
        // listening place.
        listening.reset();
        showKeys();
        showPad();
    });
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Avbryt/Cancel"));
    for (QAbstractButton* b : box->buttons())
        b->setFocusPolicy(Qt::NoFocus);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(message);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(reset);
    bottom->addStretch(1);
    bottom->addWidget(box);
    layout->addLayout(bottom);
    showKeys();
    showPad();
}

// Every action but Start gets the fire list.
QComboBox& KeysDialog::padChoice(Action action) { return action == Action::Start ? *padStart : *padFire; }

// Refuses a button the other action holds, and any action but Fire and Start. Choosing the button
// the action already has is accepted and merely clears the message.
bool KeysDialog::choosePadButton(Action action, PadButton button)
{
    PadButton& place = action == Action::Start ? chosenPad.start : chosenPad.fire;
    const PadButton other = action == Action::Start ? chosenPad.fire : chosenPad.start;
    const bool refused = (action != Action::Fire && action != Action::Start) || button == other;
    if (refused) {
        const std::string name = padButtonName(button);
        message->setText(QString::fromUtf8(name + " används redan/" + name + " is already used"));
    } else {
        place = button;
        message->setText(QString());
    }
    // Needed after a refusal too: the list already displays the player's pick and must go back to
    // the button that is kept.
    showPad();
    return !refused;
}

void KeysDialog::showPad()
{
    padFire->setCurrentIndex(padFire->findData(static_cast<int>(chosenPad.fire)));
    padStart->setCurrentIndex(padStart->findData(static_cast<int>(chosenPad.start)));
}

QPushButton& KeysDialog::placeButton(Action action, std::size_t place) { return *buttons[at(action)][place]; }

QString KeysDialog::status() const { return message->text(); }

// Only one place listens at a time: a click on a second place replaces the first, and showKeys()
// gives the first its key name back.
void KeysDialog::listen(Action action, std::size_t place)
{
    listening = Place{action, place};
    showKeys();
    message->setText(QString::fromUtf8(listeningText));
}

void KeysDialog::showKeys()
{
    for (Action action : gameActions)
        for (std::size_t p = 0; p < keysPerAction; ++p) {
            const bool waiting = listening && listening->action == action && listening->place == p;
            buttons[at(action)][p]->setText(waiting ? QString::fromUtf8("…") : shownName(chosen.keys(action)[p]));
        }
}

// Must be called only while a place listens, as event() makes sure. Listening ends whatever the
// outcome, so after a refused key the player has to click the place again.
void KeysDialog::offer(int qtKey)
{
    const Place place = *listening;
    listening.reset();
    // Backspace becomes 0, the empty place, and still passes through refusal(); Backspace itself
    // can therefore never be chosen as a key.
    if (qtKey == Qt::Key_Backspace)
        qtKey = 0;
    if (const auto why = chosen.refusal(place.action, place.place, qtKey)) {
        message->setText(QString::fromStdString(*why));
    } else {
        chosen.assign(place.action, place.place, qtKey);
        message->setText(QString());
    }
    showKeys();
}

bool KeysDialog::event(QEvent* event)
{
    // Tab and the arrows would move the focus, Escape would close the
    // dialog: while a place listens they are keys like any other.
    if (event->type() == QEvent::KeyPress && listening) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The repeats of a key held since before the click are swallowed without being offered;
        // only a fresh press counts.
        if (!key->isAutoRepeat()) {
            offer(key->key());
        }
        return true;
    }
    // Accepting the override makes Qt deliver the key as an ordinary KeyPress, handled above,
    // instead of setting off a shortcut bound to it.
    if (event->type() == QEvent::ShortcutOverride && listening) {
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

// Reached only when no place listens, since event() takes the presses before that. Escape still
// passes on and closes the dialog.
void KeysDialog::keyPressEvent(QKeyEvent* event)
{
    // Return and the space bar are game keys here, not OK.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        return;
    QDialog::keyPressEvent(event);
}

} // namespace vk
