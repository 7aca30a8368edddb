// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/TextDialog.h"

#include "app/shell/Texts.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vk {

TextDialog::TextDialog(int selector, QWidget* owner, const std::string& lastParagraph)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), text(new QPlainTextEdit(this)),
      ok(new QPushButton(QStringLiteral("OK"), this))
{
    const DialogText& shown = dialogText(selector);
    setWindowTitle(QString::fromUtf8(shown.caption));
    setModal(true);

    text->setReadOnly(true);
    QString body = QString::fromUtf8(shown.text);
    if (!lastParagraph.empty())
        body += QStringLiteral("\n\n") + QString::fromStdString(lastParagraph);
    text->setPlainText(body);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette colours = text->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    text->setPalette(colours);

    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text, 1);
    layout->addWidget(ok, 0, Qt::AlignHCenter);

    // 210 x 230 dialog units: a unit is a quarter of the average character
    // width across and an eighth of the line height down.
    const QFontMetrics metrics(font());
    // A fixed size: a window manager that honours it offers no maximise box.
    setFixedSize(metrics.averageCharWidth() * 210 / 4, metrics.height() * 230 / 8);
    ok->setFocus();
}

void TextDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        // After the window system has finished the minimise it reported.
        QTimer::singleShot(0, this, [this] {
            QWidget* owner = parentWidget();
            if (owner != nullptr && (owner->windowState() & Qt::WindowMinimized))
                owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
            showNormal();
            raise();
            activateWindow();
        });
    }
}

void TextDialog::closeEvent(QCloseEvent* event)
{
    // The caption is asked for without buttons, but some window managers
    // draw a close box all the same; it then does what OK does rather than
    // nothing.
    event->accept();
    accept();
}

} // namespace vk
