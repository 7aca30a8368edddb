// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/pages/MemberFields.h"

namespace vk::portal {

// Returns the first problem found, or nullopt when the address will do. Blanks around it are
// forgiven, but only in the local copy: the caller's string keeps them and must be trimmed before
// it is stored or compared.
std::optional<FieldProblem> checkEmail(const QString& email)
{
    const QString address = email.trimmed();
    if (address.isEmpty())
        return FieldProblem{QStringLiteral("Skriv din e-postadress."), QStringLiteral("Enter your e-mail address.")};
    if (address.size() > maximumEmailLength)
        return FieldProblem{QStringLiteral("E-postadressen får vara högst %1 tecken: längre tar spelet inte emot.")
                                .arg(maximumEmailLength),
                            QStringLiteral("The e-mail address may be at most %1 characters: the game takes no more.")
                                .arg(maximumEmailLength)};
    // Refuses blanks, control characters and everything outside ASCII, and also the signs that
    // separate or quote addresses in a mail header, so that one field cannot name two receivers.
    for (const QChar c : address) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f || c == QLatin1Char('<') || c == QLatin1Char('>') ||
            c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';'))
            return FieldProblem{QStringLiteral("E-postadressen innehåller tecken som inte kan ingå i en adress."),
                                QStringLiteral("The e-mail address holds characters that cannot be part of one.")};
    }
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    const QString domain = address.mid(at + 1);
    if (at <= 0 || address.count(QLatin1Char('@')) != 1 || !domain.contains(QLatin1Char('.')) ||
        domain.startsWith(QLatin1Char('.')) || domain.endsWith(QLatin1Char('.')) ||
        domain.contains(QLatin1String("..")))
        return FieldProblem{QStringLiteral("Det ser inte ut som en e-postadress (namn@exempel.se)."),
                            QStringLiteral("That does not look like an e-mail address (name@example.com).")};
    return std::nullopt;
}

// Checks the name as it looks with blanks run together: "  Anna   B " counts as "Anna B", 6
// characters. The caller's string is not changed.
std::optional<FieldProblem> checkDisplayName(const QString& name)
{
    const QString shown = name.simplified();
    if (shown.isEmpty())
        return FieldProblem{QStringLiteral("Skriv det namn som ska synas i topplistan."),
                            QStringLiteral("Enter the name to show in the high-score table.")};
    if (shown.size() > maximumDisplayNameLength)
        return FieldProblem{QStringLiteral("Namnet får vara högst %1 tecken.").arg(maximumDisplayNameLength),
                            QStringLiteral("The name may be at most %1 characters.").arg(maximumDisplayNameLength)};
    for (const QChar c : shown) {
        // The format category holds invisible characters, such as zero-width joiners and marks
        // that turn the writing direction, which could make two names look alike. The loop sees
        // UTF-16 units, so an emoji outside the basic plane arrives as two surrogates and is
        // refused.
        const auto category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Other_NotAssigned || category == QChar::Other_Surrogate ||
            category == QChar::Other_PrivateUse)
            return FieldProblem{QStringLiteral("Namnet innehåller tecken som inte kan visas."),
                                QStringLiteral("The name holds characters that cannot be shown.")};
    }
    return std::nullopt;
}

// Nothing is trimmed here: blanks at either end are part of the password and count towards its
// length.
std::optional<FieldProblem> checkNewPassword(const QString& password, const QString& repeated)
{
    // Both limits are allowed, so 8 and 16 characters pass. In the message %2 stands twice, and
    // the second arg() fills both places.
    if (password.size() < minimumPasswordLength || password.size() > maximumPasswordLength)
        return FieldProblem{QStringLiteral("Lösenordet ska vara %1 till %2 tecken: fler än %2 tar spelet inte emot.")
                                .arg(minimumPasswordLength)
                                .arg(maximumPasswordLength),
                            QStringLiteral("The password must be %1 to %2 characters: the game takes no more than %2.")
                                .arg(minimumPasswordLength)
                                .arg(maximumPasswordLength)};
    for (const QChar c : password) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return FieldProblem{QStringLiteral("Lösenordet får bara innehålla bokstäverna a–z och A–Z, siffror, "
                                               "mellanslag och vanliga skiljetecken (inte å, ä eller ö)."),
                                QStringLiteral("The password may hold only the letters a–z and A–Z, digits, spaces "
                                               "and common punctuation (no accented letters).")};
    }
    // Compared last, so that a password that breaks a rule is reported for that, even when the
    // repetition differs too.
    if (password != repeated)
        return FieldProblem{QStringLiteral("De två lösenorden är inte lika."),
                            QStringLiteral("The two passwords are not the same.")};
    return std::nullopt;
}

} // namespace vk::portal
