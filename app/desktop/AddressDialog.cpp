// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/AddressDialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vk {

// Builds a modal dialog around a read-only field with the address already selected, one button
// that copies it and one that closes the dialog. The widgets are children of the dialog, so Qt
// deletes them with it.
AddressDialog::AddressDialog(const std::string& address, QWidget* owner)
    : QDialog(owner), field(new QLineEdit(QString::fromStdString(address), this)),
      copy(new QPushButton(QString::fromUtf8(addressText::copy), this)), ok(new QPushButton(QStringLiteral("OK"), this))
{
    setWindowTitle(QString::fromUtf8(addressText::caption));
    setModal(true);
    auto* explanation = new QLabel(QString::fromUtf8(addressText::explanation), this);
    explanation->setWordWrap(true);
    field->setReadOnly(true);
    // Wide enough for the portal's longer addresses at a glance.
    field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 48);
    field->setCursorPosition(0);
    field->selectAll();

    connect(copy, &QPushButton::clicked, this, [this] {
        const QString text = field->text();
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(text, QClipboard::Clipboard);
        // The X11 selection too, for a middle-click paste.
        if (clipboard->supportsSelection())
            clipboard->setText(text, QClipboard::Selection);
        // The new caption is the only sign that the copy was made. It stays until the dialog
        // closes, and a further click copies again.
        copy->setText(QString::fromUtf8(addressText::copied));
    });
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(field);
    layout->addLayout(buttons);
    // The layout holds the dialog at its size hint, so the player cannot resize it and it adapts
    // when the copy button's caption changes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // With the focus on OK rather than the field, the keyboard can close the dialog at once.
    ok->setFocus();
}

} // namespace vk
