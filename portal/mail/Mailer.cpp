// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/mail/Mailer.h"

#include "portal/auth/PasswordHash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSaveFile>

#include <cstdio>

namespace vk::portal {

namespace {

// A header value on one line: a line break in it would start a header of
// the sender's choosing.
QString oneLine(const QString& text)
{
    // Each control character becomes a blank first, then simplified() trims the ends and joins
    // runs of blanks. So "a\r\nBcc: b" ends up as "a Bcc: b", still inside the one header.
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return out.simplified();
}

// Base64 of the UTF-8 bytes keeps the Subject line in plain ASCII whatever letters the text holds:
// "Hej" gives "=?UTF-8?B?SGVq?=".
QByteArray encodedWord(const QString& text) { return "=?UTF-8?B?" + oneLine(text).toUtf8().toBase64() + "?="; }

} // namespace

QByteArray formatMail(const MailMessage& message, const QString& from)
{
    // The C locale gives English day and month names, as mail headers need, whatever language the
    // server runs in.
    const QString date =
        QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss t"));
    QByteArray body = message.body.toUtf8();
    // Down to bare line feeds first, then up to CRLF. Without this step a body that already has
    // "\r\n" would come out with "\r\r\n".
    body.replace("\r\n", "\n");
    body.replace('\n', "\r\n");
    return "From: " + oneLine(from).toUtf8() + "\r\nTo: " + oneLine(message.to).toUtf8() +
        "\r\nSubject: " + encodedWord(message.subject) + "\r\nDate: " + date.toUtf8() +
        "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" +
        body;
}

Mailer::Mailer(QString command_, QString outboxFolder, QString from_, QObject* parent)
    : QObject(parent), command(std::move(command_)), outbox(std::move(outboxFolder)), from(std::move(from_))
{}

// Sets *file only when it returns true; after a failure the caller's string is as it was. send()
// calls it directly when there is no command, and its two process handlers call it as the
// fallback.
bool Mailer::writeToOutbox(const QByteArray& mail, QString* file)
{
    QDir folder(outbox);
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "vindelkast-portal: cannot make the outbox %s\n", qPrintable(outbox));
        return false;
    }
    // Only the portal's own user may read the reset links.
    QFile::setPermissions(folder.absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString name = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) +
        QLatin1Char('-') + QString::fromStdString(toHex(randomBytes(4))) + QStringLiteral(".eml");
    // QSaveFile writes to a temporary file and renames it on commit(), so whoever empties the
    // outbox never picks up half a message.
    QSaveFile out(folder.filePath(name));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "vindelkast-portal: cannot write to the outbox %s\n", qPrintable(outbox));
        return false;
    }
    // Set before the text is written, so that the message is never readable under wider
    // permissions.
    out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    out.write(mail);
    // commit() also fails if an earlier write failed, which is why the result of write() is not
    // looked at.
    if (!out.commit())
        return false;
    *file = folder.filePath(name);
    return true;
}

bool Mailer::send(const MailMessage& message)
{
    const QByteArray mail = formatMail(message, from);
    if (command.isEmpty()) {
        QString file;
        if (!writeToOutbox(mail, &file))
            return false;
        emit delivered(QStringLiteral("outbox"), file);
        return true;
    }
    QStringList arguments = QProcess::splitCommand(command);
    if (arguments.isEmpty())
        return false;
    const QString program = arguments.takeFirst();
    // Run without a shell: nothing in the message can become a command.
    auto* process = new QProcess(this);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    // Runs from the event loop after send() has returned, so the lambda keeps its own copy of the
    // mail for the fallback.
    connect(process, &QProcess::finished, this, [this, process, mail](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status == QProcess::NormalExit && code == 0) {
            emit delivered(QStringLiteral("command"), QString());
            return;
        }
        std::fprintf(stderr, "vindelkast-portal: the mail command failed (status %d); the message goes to the outbox\n",
                     code);
        QString file;
        if (writeToOutbox(mail, &file))
            emit delivered(QStringLiteral("outbox"), file);
    });
    // A process that never started emits no finished(), so this case needs its own handler. A
    // crash emits both signals; returning early for it here keeps the message from being written
    // twice.
    connect(process, &QProcess::errorOccurred, this, [this, process, mail](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        std::fprintf(stderr, "vindelkast-portal: the mail command cannot be started; the message goes to the outbox\n");
        QString file;
        if (writeToOutbox(mail, &file))
            emit delivered(QStringLiteral("outbox"), file);
    });
    process->start(program, arguments);
    // start() does not wait. QProcess buffers the text, and closing the channel afterwards gives
    // the command the end of input it reads up to.
    process->write(mail);
    process->closeWriteChannel();
    return true;
}

} // namespace vk::portal
