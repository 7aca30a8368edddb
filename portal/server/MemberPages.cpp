// SPDX-License-Identifier: GPL-3.0-or-later
// Joining, and getting a new password: the pages with forms.

#include "portal/auth/PasswordHash.h"
#include "portal/form/UrlEncodedForm.h"
#include "portal/mail/Mailer.h"
#include "portal/pages/Html.h"
#include "portal/pages/MemberFields.h"
#include "portal/server/PortalRequest.h"
#include "portal/store/Store.h"

#include <cstdio>

namespace vk::portal {

namespace {

// Builds the joining and password-reset pages as HTML strings and answers the requests that show
// or submit them. The page builders name the inputs and the handlers read them back under those
// names, so both ends must change together. A join is checked, counted against its address, hashed
// by the checker and then stored. A reset takes two rounds: sendResetMail stores the hash of a
// random token and mails the token itself, and setNewPassword redeems it. In both, the store
// decides last, since things may change while a password is being hashed.
constexpr std::size_t resetTokenBytes = 32;

// Of what it is given it escapes only the value, so anything a visitor typed belongs in `value`.
// The maxlength and required attributes bind the browser alone; the handlers check the input
// again.
QString field(const QString& id, const QString& type, const QString& name, const QString& swedish,
              const QString& english, const QString& value, int maximumLength, const QString& autocomplete,
              const QString& hint = {})
{
    // All eight values go into one arg call, which fills the places in a single pass: a typed
    // value holding "%7" stays as typed. With chained calls a later argument would replace it.
    return QStringLiteral("<label for=\"%1\">%2%3</label>\n"
                          "<input id=\"%1\" type=\"%4\" name=\"%5\" value=\"%6\" maxlength=\"%7\" autocomplete=\"%8\" "
                          "required>\n")
        .arg(id, labelPair(swedish, english),
             hint.isEmpty() ? QString() : QStringLiteral(" <span class=\"hint\">%1</span>").arg(hint), type, name,
             escapeHtml(value), QString::number(maximumLength), autocomplete);
}

QString submitButton(const QString& swedish, const QString& english)
{
    return QStringLiteral("<button type=\"submit\">%1</button>\n").arg(labelPair(swedish, english));
}

QString problemNotice(const FieldProblem& problem)
{
    return notice(QStringLiteral("error"), escapeHtml(problem.swedish), escapeHtml(problem.english));
}

// Serves the empty form and the one sent back after a refusal. noticeHtml goes in as it is, so
// callers pass finished markup or an empty string. The password inputs come back empty, so a
// refused visitor types both again.
QString registrationPage(const QString& noticeHtml, const QString& email, const QString& name)
{
    return pageFrame(
        QStringLiteral("Bli medlem"), QStringLiteral("Become a member"),
        bilingual(QStringLiteral("Som medlem kan du registrera dina poäng från spelet i topplistan. Skriv samma "
                                 "e-postadress och lösenord i spelets inloggningsruta."),
                  QStringLiteral("Members can register their scores from the game in the high-score table. Type the "
                                 "same e-mail address and password in the game's login box.")) +
            noticeHtml +
            QStringLiteral("<form class=\"card\" method=\"post\" action=\"/registrera/\" accept-charset=\"utf-8\">\n") +
            field(QStringLiteral("mail"), QStringLiteral("email"), QStringLiteral("mail"),
                  QStringLiteral("E-postadress"), QStringLiteral("E-mail address"), email, maximumEmailLength,
                  QStringLiteral("email")) +
            field(QStringLiteral("namn"), QStringLiteral("text"), QStringLiteral("namn"),
                  QStringLiteral("Namn i topplistan"), QStringLiteral("Name in the high-score table"), name,
                  maximumDisplayNameLength, QStringLiteral("nickname"),
                  QStringLiteral("syns för alla / shown to everyone")) +
            field(QStringLiteral("losen"), QStringLiteral("password"), QStringLiteral("losen"),
                  QStringLiteral("Lösenord"), QStringLiteral("Password"), QString(), maximumPasswordLength,
                  QStringLiteral("new-password"),
                  QStringLiteral("%1–%2 tecken / characters").arg(minimumPasswordLength).arg(maximumPasswordLength)) +
            field(QStringLiteral("losen2"), QStringLiteral("password"), QStringLiteral("losen2"),
                  QStringLiteral("Lösenordet igen"), QStringLiteral("Password again"), QString(), maximumPasswordLength,
                  QStringLiteral("new-password")) +
            submitButton(QStringLiteral("Bli medlem"), QStringLiteral("Join")) + QStringLiteral("</form>\n"));
}

QString resetRequestPage(const QString& noticeHtml, const QString& email)
{
    return pageFrame(
        QStringLiteral("Glömt lösenordet"), QStringLiteral("Forgotten password"),
        bilingual(QStringLiteral("Skriv din e-postadress, så skickar vi en länk där du kan välja ett nytt lösenord."),
                  QStringLiteral("Enter your e-mail address and we will send you a link where you can choose a new "
                                 "password.")) +
            noticeHtml +
            QStringLiteral("<form class=\"card\" method=\"post\" action=\"/getpass.asp\" accept-charset=\"utf-8\">\n") +
            field(QStringLiteral("mail"), QStringLiteral("email"), QStringLiteral("mail"),
                  QStringLiteral("E-postadress"), QStringLiteral("E-mail address"), email, maximumEmailLength,
                  QStringLiteral("email")) +
            submitButton(QStringLiteral("Skicka länken"), QStringLiteral("Send the link")) +
            QStringLiteral("</form>\n"));
}

// The token travels in a hidden input, because the form posts to /aterstall/ without a query
// string that could carry it.
QString newPasswordPage(const QString& noticeHtml, const QString& token)
{
    return pageFrame(
        QStringLiteral("Nytt lösenord"), QStringLiteral("New password"),
        noticeHtml +
            QStringLiteral("<form class=\"card\" method=\"post\" action=\"/aterstall/\" accept-charset=\"utf-8\">\n"
                           "<input type=\"hidden\" name=\"token\" value=\"%1\">\n")
                .arg(escapeHtml(token)) +
            field(QStringLiteral("losen"), QStringLiteral("password"), QStringLiteral("losen"),
                  QStringLiteral("Nytt lösenord"), QStringLiteral("New password"), QString(), maximumPasswordLength,
                  QStringLiteral("new-password"),
                  QStringLiteral("%1–%2 tecken / characters").arg(minimumPasswordLength).arg(maximumPasswordLength)) +
            field(QStringLiteral("losen2"), QStringLiteral("password"), QStringLiteral("losen2"),
                  QStringLiteral("Lösenordet igen"), QStringLiteral("Password again"), QString(), maximumPasswordLength,
                  QStringLiteral("new-password")) +
            submitButton(QStringLiteral("Spara lösenordet"), QStringLiteral("Save the password")) +
            QStringLiteral("</form>\n"));
}

// Storing, checking and redeeming a reset all go through this function, so the store is handed the
// hash and not the token. Changing it makes links already mailed stop matching.
QString tokenHash(const QString& token) { return QString::fromStdString(toHex(sha256(token.toStdString()))); }

// One page for a missing, unknown, expired or used token, so the answer does not tell which it
// was.
QString invalidLinkPage()
{
    return pageFrame(QStringLiteral("Länken gäller inte"), QStringLiteral("The link is not valid"),
                     bilingual(QStringLiteral("Länken är för gammal eller har redan använts. "
                                              "<a href=\"/getpass.asp\">Be om en ny länk</a>."),
                               QStringLiteral("The link is too old or has been used already. "
                                              "<a href=\"/getpass.asp\">Ask for a new link</a>.")));
}

} // namespace

Reply PortalServer::registrationForm() { return Reply::html(registrationPage(QString(), QString(), QString())); }

// Each way out sends the reply. The checks come before the limiter and the hashing, so a password
// is hashed only for a form that has passed them all.
void PortalServer::registerMember(const Request& request, PendingReply reply)
{
    const UrlEncodedForm form = parseUrlEncodedForm(request.body.toStdString());
    const QString email = formText(form, "mail").trimmed();
    // Inner runs of whitespace shrink to one space as well: "  Red   Fox " becomes "Red Fox".
    // Names that differ only in spacing are therefore compared as the same name.
    const QString name = formText(form, "namn").simplified();
    // Passwords are taken as typed, without trimming: a space at either end is part of the
    // password.
    const QString password = formText(form, "losen");
    const QString repeated = formText(form, "losen2");
    // From here each check runs only while `problem` is empty, so the visitor sees the first
    // complaint, and the store is asked only about an address that passed checkEmail and a name
    // that passed checkDisplayName.
    auto problem = form.ok()
        ? checkEmail(email)
        : FieldProblem{QStringLiteral("Formuläret gick inte att läsa."), QStringLiteral("The form could not be read.")};
    if (!problem)
        problem = checkDisplayName(name);
    if (!problem)
        problem = checkNewPassword(password, repeated);
    if (!problem && store.memberByEmail(email))
        problem = FieldProblem{QStringLiteral("Det finns redan en medlem med den e-postadressen. "
                                              "Har du glömt lösenordet?"),
                               QStringLiteral("There already is a member with that e-mail address. "
                                              "Have you forgotten the password?")};
    if (!problem && store.displayNameTaken(name))
        problem = FieldProblem{QStringLiteral("Namnet används redan av en annan medlem: välj ett annat."),
                               QStringLiteral("Another member already uses that name: please choose another.")};
    // Answered before the limiter is touched, so a mistyped form does not use up one of the
    // address's attempts.
    if (problem) {
        reply.send(Reply::html(registrationPage(problemNotice(*problem), email, name), 400));
        return;
    }
    const std::string address = request.clientAddress.toStdString();
    const qint64 time = now();
    if (const qint64 wait = registrations.waitFor(address, time)) {
        reply.send(tooManyAttempts(wait));
        return;
    }
    // Counted before the hashing starts, so requests sent close together from one address all
    // count while none of them is stored yet. The attempt counts whether or not it ends in a new
    // member.
    registrations.record(address, time);
    // The callback may run after this method has returned, and the busy branch below needs the
    // reply too, so the two share it. For the same reason the lambda copies email and name instead
    // of referring to the request.
    auto pending = std::make_shared<PendingReply>(std::move(reply));
    const bool started = checker.hash(password.toStdString(), [this, pending, email, name](QString record) {
        std::int64_t id = 0;
        // The clock is read anew, since `time` dates from before the hashing. Another request may
        // have taken the address or the name meanwhile, so EmailTaken and NameTaken can come back
        // despite the checks above.
        const Store::AddResult added = store.addMember(email, name, record, now(), &id);
        if (added == Store::AddResult::Added) {
            std::fprintf(stderr, "vindelkast-portal: new member %lld\n", static_cast<long long>(id));
            pending->send(Reply::html(pageFrame(
                QStringLiteral("Välkommen"), QStringLiteral("Welcome"),
                notice(QStringLiteral("ok"), QStringLiteral("Välkommen, %1! Du är nu medlem.").arg(escapeHtml(name)),
                       QStringLiteral("Welcome, %1! You are now a member.").arg(escapeHtml(name))) +
                    bilingual(QStringLiteral("När du har slagit ditt rekord frågar spelet om du vill registrera "
                                             "poängen. Skriv då <span class=\"address\">%1</span> och ditt lösenord "
                                             "i inloggningsrutan.")
                                  .arg(escapeHtml(email)),
                              QStringLiteral("When you beat your best score, the game asks whether to register it. "
                                             "Then type <span class=\"address\">%1</span> and your password in the "
                                             "login box.")
                                  .arg(escapeHtml(email))) +
                    QStringLiteral("<ul class=\"links\"><li><a href=\"/\">%1</a></li></ul>\n")
                        .arg(labelPair(QStringLiteral("Till topplistan"), QStringLiteral("To the high scores"))))));
            return;
        }
        // A taken address or name is for the visitor to mend and goes out with 400. Failed is the
        // portal's own trouble: it is logged with the store's error and answered 500.
        const FieldProblem refusal = added == Store::AddResult::EmailTaken
            ? FieldProblem{QStringLiteral("Det finns redan en medlem med den e-postadressen."),
                           QStringLiteral("There already is a member with that e-mail address.")}
            : added == Store::AddResult::NameTaken
            ? FieldProblem{QStringLiteral("Namnet används redan av en annan medlem: välj ett annat."),
                           QStringLiteral("Another member already uses that name: please choose another.")}
            : FieldProblem{QStringLiteral("Portalen kunde inte spara dig som medlem. Försök igen."),
                           QStringLiteral("The portal could not store your membership. Please try again.")};
        if (added == Store::AddResult::Failed)
            std::fprintf(stderr, "vindelkast-portal: adding a member failed: %s\n", qPrintable(store.lastError()));
        pending->send(Reply::html(registrationPage(problemNotice(refusal), email, name),
                                  added == Store::AddResult::Failed ? 500 : 400));
    });
    // The hashing was not accepted, so the answer must come from here. The attempt recorded above
    // stays counted.
    if (!started)
        pending->send(Reply::html(
            registrationPage(notice(QStringLiteral("error"), QStringLiteral("Portalen är upptagen. Försök igen."),
                                    QStringLiteral("The portal is busy. Please try again.")),
                             email, name),
            503));
}

Reply PortalServer::resetRequestForm(const QUrlQuery& query)
{
    // The game opens this page with the user name it tried; its value is
    // only ever shown escaped.
    return Reply::html(resetRequestPage(QString(), query.queryItemValue(QStringLiteral("mail"), QUrl::FullyDecoded)));
}

Reply PortalServer::sendResetMail(const Request& request)
{
    const UrlEncodedForm form = parseUrlEncodedForm(request.body.toStdString());
    const QString email = formText(form, "mail").trimmed();
    if (auto problem = form.ok() ? checkEmail(email)
                                 : FieldProblem{QStringLiteral("Formuläret gick inte att läsa."),
                                                QStringLiteral("The form could not be read.")})
        return Reply::html(resetRequestPage(problemNotice(*problem), email), 400);

    const std::string address = request.clientAddress.toStdString();
    const qint64 time = now();
    // Stands before the member lookup and counts unknown addresses too, so being told to wait says
    // nothing about whether the typed address is a member's.
    if (const qint64 wait = addressResetMails.waitFor(address, time))
        return tooManyAttempts(wait);
    addressResetMails.record(address, time);

    // The same answer whether or not the address belongs to a member.
    const QString sent =
        QStringLiteral(
            "Om <span class=\"address\">%1</span> är en medlems adress har vi skickat ett brev dit med en länk. "
            "Länken gäller i en timme.")
            .arg(escapeHtml(email));
    const QString sentEnglish =
        QStringLiteral(
            "If <span class=\"address\">%1</span> is a member's address, a letter with a link has been sent there. "
            "The link is valid for one hour.")
            .arg(escapeHtml(email));
    // Depends on how the mailer is set up and not on the member, so the note gives nothing away.
    QString outboxNote;
    if (mailer.usesOutbox())
        outboxNote = bilingual(QStringLiteral("Den här portalen skickar ingen e-post själv: brevet har lagts i "
                                              "portalens utkorg, och den som driver portalen lämnar det vidare."),
                               QStringLiteral("This portal sends no e-mail itself: the letter has been put in the "
                                              "portal's outbox folder, and whoever runs the portal passes it on."));
    // Built before the lookup, so that an unknown address, a member over the limit and a letter
    // sent all return the very same page.
    const Reply done =
        Reply::html(pageFrame(QStringLiteral("Brevet är på väg"), QStringLiteral("The letter is on its way"),
                              notice(QStringLiteral("ok"), sent, sentEnglish) + outboxNote));

    const auto member = store.memberByEmail(email);
    if (!member)
        return done;
    const std::string memberKey = std::to_string(member->id);
    // Unlike the limit per address, this one is passed over in silence: a page asking the visitor
    // to wait would reveal that the address belongs to a member.
    if (memberResetMails.waitFor(memberKey, time))
        return done;
    // Counted before the reset is stored and mailed, so a letter that fails to go out still uses
    // up one of the member's.
    memberResetMails.record(memberKey, time);

    const QString token = QString::fromStdString(toHex(randomBytes(resetTokenBytes)));
    // The lifetime runs from when the request was handled: with the default of 3600000 ms, a
    // `time` of 1000000 gives 4600000. The hour named in the page and the letter is fixed text
    // that matches this default. Storing comes before mailing, so the link already works when the
    // letter arrives.
    if (!store.addPasswordReset(tokenHash(token), member->id, time + config.resetTokenLifetimeMilliseconds)) {
        std::fprintf(stderr, "vindelkast-portal: storing a reset failed: %s\n", qPrintable(store.lastError()));
        return serverError();
    }
    // publicUrl has no trailing slash, so the path starts with one. The link is built from the
    // setting and not from the request, so a request cannot steer where a mailed link leads.
    const QString link = config.publicUrl + QStringLiteral("/aterstall/?token=") + token;
    MailMessage mail;
    mail.to = member->email;
    mail.subject = QStringLiteral("Nytt lösenord hos Kavlo / New password at Kavlo");
    // Both values go into one arg call, so a display name holding "%2" is not replaced by the
    // link. Each place is filled twice, once per language.
    mail.body = QStringLiteral("Hej %1!\n\n"
                               "Någon, förhoppningsvis du, har bett om ett nytt lösenord till Kavlo. Välj ett nytt "
                               "lösenord här (länken gäller i en timme):\n\n%2\n\n"
                               "Har du inte bett om det kan du strunta i det här brevet: ditt lösenord är kvar.\n\n"
                               "--\n\n"
                               "Hello %1,\n\n"
                               "Someone, hopefully you, has asked for a new password at Kavlo. Choose a new password "
                               "here (the link is valid for one hour):\n\n%2\n\n"
                               "If you did not ask for it, ignore this letter: your password stays as it is.\n")
                    .arg(member->displayName, link);
    if (!mailer.send(mail))
        return serverError();
    return done;
}

Reply PortalServer::newPasswordForm(const QUrlQuery& query)
{
    const QString token = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    // Opening the link must leave the token valid, since setNewPassword checks the same token
    // again and then redeems it.
    if (token.isEmpty() || !store.passwordResetValid(tokenHash(token), now()))
        return Reply::html(invalidLinkPage(), 404);
    return Reply::html(newPasswordPage(QString(), token));
}

void PortalServer::setNewPassword(const Request& request, PendingReply reply)
{
    const UrlEncodedForm form = parseUrlEncodedForm(request.body.toStdString());
    const QString token = formText(form, "token");
    const QString password = formText(form, "losen");
    const QString repeated = formText(form, "losen2");
    // The token is tested before the password, so a dead link is reported at once and not after
    // the visitor has mended the password, and no hashing is spent on it.
    if (!form.ok() || token.isEmpty() || !store.passwordResetValid(tokenHash(token), now())) {
        reply.send(Reply::html(invalidLinkPage(), 404));
        return;
    }
    if (auto problem = checkNewPassword(password, repeated)) {
        reply.send(Reply::html(newPasswordPage(problemNotice(*problem), token), 400));
        return;
    }
    auto pending = std::make_shared<PendingReply>(std::move(reply));
    const bool started = checker.hash(password.toStdString(), [this, pending, token](QString record) {
        // The check above reserved nothing: the link may have expired or been used in another
        // window during the hashing. This result decides, and it is also what tells whose password
        // was changed.
        const auto memberId = store.resetPassword(tokenHash(token), record, now());
        if (!memberId) {
            pending->send(Reply::html(invalidLinkPage(), 404));
            return;
        }
        // Done only once the store has taken the new record, so a refused reset leaves the count
        // of failed logins alone. Without this, old failures would still weigh on logins with the
        // new password.
        checker.forget(*memberId);
        memberFailures.forget(std::to_string(*memberId));
        pending->send(Reply::html(pageFrame(
            QStringLiteral("Lösenordet är bytt"), QStringLiteral("The password has been changed"),
            notice(QStringLiteral("ok"), QStringLiteral("Ditt nya lösenord gäller från och med nu, också i spelet."),
                   QStringLiteral("Your new password is valid from now on, in the game as well.")) +
                QStringLiteral("<ul class=\"links\"><li><a href=\"/\">%1</a></li></ul>\n")
                    .arg(labelPair(QStringLiteral("Till topplistan"), QStringLiteral("To the high scores"))))));
    });
    // resetPassword has not run, so the link is not used up, and the token put back into the page
    // lets the visitor submit again.
    if (!started)
        pending->send(Reply::html(
            newPasswordPage(notice(QStringLiteral("error"), QStringLiteral("Portalen är upptagen. Försök igen."),
                                   QStringLiteral("The portal is busy. Please try again.")),
                            token),
            503));
}

} // namespace vk::portal
