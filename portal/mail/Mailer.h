// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sends the portal's mail (password resets): through an operator's command
// that reads a whole message on its standard input (sendmail -t, msmtp -t),
// or, without one, into an outbox folder for the operator to deliver.

#include <QObject>
#include <QString>

namespace vk::portal {

struct MailMessage {
    QString to;
    QString subject;
    QString body;
};

// The message in RFC 5322 form with a UTF-8 body; the subject as an encoded
// word. Header values are reduced to one line.
QByteArray formatMail(const MailMessage& message, const QString& from);

class Mailer final : public QObject {
    Q_OBJECT
public:
    // An empty command means the outbox.
    Mailer(QString command, QString outboxFolder, QString from, QObject* parent = nullptr);

    bool usesOutbox() const { return command.isEmpty(); }
    QString outboxFolder() const { return outbox; }

    // True when the message was handed to the command or written to the
    // outbox. A command that then fails has its message written to the
    // outbox instead, so that no reset mail is lost.
    bool send(const MailMessage& message);

signals:
    // For tests and the log: where a message went ("outbox" with the file,
    // or "command").
    void delivered(const QString& how, const QString& file);

private:
    bool writeToOutbox(const QByteArray& mail, QString* file);

    QString command;
    QString outbox;
    QString from;
};

} // namespace vk::portal
