// SPDX-License-Identifier: GPL-3.0-or-later
// The pages without forms of their own: the high-score table, help with
// connecting the game, the new-version page, challenges and the sponsor.

#include "portal/form/UrlEncodedForm.h"
#include "portal/pages/Html.h"
#include "portal/pages/ScoreTables.h"
#include "portal/server/PortalRequest.h"
#include "portal/server/WebGameFiles.h"
#include "portal/store/Store.h"

#include <QTimer>
#include <QUrl>

namespace vk::portal {

namespace {

// The sponsor's page shows the head of the table only.
constexpr int sponsorTableRows = 10;

// The table of each member's best under its heading, with what a verified
// score means and the switch between the two views.
QString bestScoresSection(const QList<TableRow>& best, const QString& path, bool verifiedOnly)
{
    // The id is the target of the "/#topplista" links on the challenge pages; renaming it here
    // alone would leave them pointing at the top of the home page.
    QString html = QStringLiteral("<h2 id=\"topplista\">%1</h2>\n")
                       .arg(verifiedOnly ? labelPair(QStringLiteral("Topplista, verifierade poäng"),
                                                     QStringLiteral("High scores, verified only"))
                                         : labelPair(QStringLiteral("Topplista"), QStringLiteral("High scores")));
    // The switch comes before the test for an empty table, so a reader who finds no verified
    // scores can still go back to the view of all scores.
    html += verifiedViewSwitch(path, verifiedOnly);
    if (best.isEmpty())
        html += verifiedOnly
            ? bilingual(QStringLiteral("Inga verifierade poäng ännu."), QStringLiteral("No verified scores yet."))
            : bilingual(QStringLiteral("Inga poäng ännu: bli den första!"),
                        QStringLiteral("No scores yet: be the first!"));
    else
        html += bestScoresTable(best);
    return html + verifiedExplanation();
}

QString challengeLink(const QString& publicUrl, std::int64_t memberId)
{
    return publicUrl + QStringLiteral("/useradm/challenge/?medlem=%1").arg(memberId);
}

// Draws the form with something above it: nothing on a first visit, a refusal or a busy notice, or
// the member's own challenge. `aboveForm` goes in unescaped and must be finished HTML, while
// `email` is plain text and is escaped here.
QString challengeFormPage(const QString& aboveForm, const QString& email)
{
    QString html = aboveForm;
    html += bilingual(QStringLiteral("Utmana dina vänner att slå ditt bästa resultat. Skriv din e-postadress och ditt "
                                     "lösenord, så får du en länk att skicka till dem."),
                      QStringLiteral("Challenge your friends to beat your best score. Enter your e-mail address and "
                                     "your password to get a link to send them."));
    // The field names `mail` and `losen` are the ones showChallenge() reads back. The address is
    // filled in again after a refusal, but the password field is always sent out empty. All four
    // values go into one arg() call, which fills the markers in a single pass, so a "%3" typed
    // into the address is not taken for a marker.
    html += QStringLiteral("<form class=\"card\" method=\"post\" action=\"/useradm/challenge/\" "
                           "accept-charset=\"utf-8\">\n"
                           "<label for=\"mail\">%1</label>\n"
                           "<input id=\"mail\" type=\"email\" name=\"mail\" value=\"%2\" maxlength=\"64\" "
                           "autocomplete=\"email\" required>\n"
                           "<label for=\"losen\">%3</label>\n"
                           "<input id=\"losen\" type=\"password\" name=\"losen\" value=\"\" maxlength=\"64\" "
                           "autocomplete=\"current-password\" required>\n"
                           "<button type=\"submit\">%4</button>\n</form>\n")
                .arg(labelPair(QStringLiteral("E-postadress"), QStringLiteral("E-mail address")), escapeHtml(email),
                     labelPair(QStringLiteral("Lösenord"), QStringLiteral("Password")),
                     labelPair(QStringLiteral("Visa min utmaning"), QStringLiteral("Show my challenge")));
    return pageFrame(QStringLiteral("Utmana dina vänner"), QStringLiteral("Challenge your friends"), html);
}

// The items are inserted as they are, so each must already be HTML, such as what link() returns.
QString linkList(const QStringList& items)
{
    QString html = QStringLiteral("<ul class=\"links\">\n");
    for (const QString& item : items)
        html += QStringLiteral("<li>%1</li>\n").arg(item);
    return html + QStringLiteral("</ul>\n");
}

// Takes a plain address and escapes it for the attribute; a caller that escaped it beforehand
// would get it escaped twice.
QString link(const QString& href, const QString& swedish, const QString& english)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(escapeHtml(href), labelPair(swedish, english));
}

// The host and port of the public address, as the game's serverHost setting
// writes them.
QString serverHostOf(const QString& publicUrl)
{
    const QUrl url(publicUrl);
    const int port = url.port(80);
    return port == 80 ? url.host() : QStringLiteral("%1:%2").arg(url.host()).arg(port);
}

} // namespace

// Reads the view once from the query and uses it for both tables and their empty messages, so that
// the page never mixes all scores with the verified ones.
Reply PortalServer::homePage(const QUrlQuery& query)
{
    const bool verifiedOnly = wantsVerifiedOnly(query);
    const QList<TableRow> best = store.bestScores(config.tableRows, verifiedOnly);
    const QList<TableRow> newest = store.newestScores(config.newestRows, verifiedOnly);
    // Empty lists alone may just mean that nobody has registered a score, and that must still give
    // a page. The error page therefore also needs a recorded store error and a negative score
    // count; the count is asked for last, only when the other signs already point to a failure.
    if (!store.lastError().isEmpty() && best.isEmpty() && newest.isEmpty() && store.scoreCount() < 0)
        return serverError();

    QString html = bilingual(QStringLiteral("Hitta de sex siffrorna i 447 447 före andarna. Här är de bästa "
                                            "resultaten som medlemmarna har registrerat från spelet."),
                             QStringLiteral("Find the six digits of 447 447 before the ghosts do. Here are the best "
                                            "scores that members have registered from the game."));
    QStringList links{
        link(QStringLiteral("/registrera/"), QStringLiteral("Bli medlem"), QStringLiteral("Become a member")),
        link(QStringLiteral("/useradm/challenge/"), QStringLiteral("Utmana dina vänner"),
             QStringLiteral("Challenge your friends")),
        link(QStringLiteral("/dll/"), QStringLiteral("Anslut spelet"), QStringLiteral("Connect the game"))};
    // The browser game is optional: without its files the link is left out rather than leading
    // nowhere.
    if (!webGame->isEmpty())
        links.append(link(QString::fromLatin1(WebGameFiles::prefix), QStringLiteral("Spela i webbläsaren"),
                          QStringLiteral("Play in the browser")));
    html += linkList(links);

    // The path is this page's own, so that switching views brings the reader back here and not to
    // the sponsor's page, which shares the section.
    html += bestScoresSection(best, QStringLiteral("/"), verifiedOnly);

    html += QStringLiteral("<h2 id=\"senaste\">%1</h2>\n")
                .arg(labelPair(QStringLiteral("Senaste registreringar"), QStringLiteral("Newest registrations")));
    if (newest.isEmpty()) {
        // An empty list under the verified view does not mean that there are no registrations, so
        // the two views have different messages.
        html += verifiedOnly
            ? bilingual(QStringLiteral("Inga verifierade registreringar ännu."),
                        QStringLiteral("No verified registrations yet."))
            : bilingual(QStringLiteral("Inga registreringar ännu."), QStringLiteral("No registrations yet."));
    } else {
        html += newestScoresTable(newest);
    }
    return Reply::html(pageFrame(QStringLiteral("Topplistan"), QStringLiteral("The high scores"), html));
}

Reply PortalServer::connectionHelp()
{
    // Escaped once here, since the same text goes into the HTML three times below: in the card and
    // in both languages of the instructions.
    const QString host = escapeHtml(serverHostOf(config.publicUrl));
    QString html =
        bilingual(QStringLiteral("Ser du den här sidan når din dator portalen. Spelet skickar dina poäng "
                                 "till den adress som står i inställningen <code>serverHost</code>."),
                  QStringLiteral("If you can see this page, your computer reaches the portal. The game "
                                 "sends your scores to the address in its <code>serverHost</code> setting."));
    html += QStringLiteral("<div class=\"card\">\n") +
        bilingual(QStringLiteral("Den här portalens adress för spelet:"),
                  QStringLiteral("This portal's address for the game:")) +
        QStringLiteral("<p class=\"big\"><span class=\"address\">%1</span></p>\n</div>\n").arg(host);
    html += QStringLiteral("<h2>%1</h2>\n")
                .arg(labelPair(QStringLiteral("Så ställer du in spelet"), QStringLiteral("How to set up the game")));
    // Each language has a marker of its own and is filled in before bilingual() joins them. The
    // line to write must match the address in the card above, which is why both come from `host`.
    html +=
        bilingual(QStringLiteral("Avsluta spelet. Öppna filen <code>~/.config/Kavlo/Marvo447447.conf</code> och "
                                 "skriv raden <code>serverHost=%1</code> under <code>[General]</code>. Starta spelet "
                                 "igen.")
                      .arg(host),
                  QStringLiteral("Quit the game. Open the file <code>~/.config/Kavlo/Marvo447447.conf</code> and "
                                 "write the line <code>serverHost=%1</code> under <code>[General]</code>. Start the "
                                 "game again.")
                      .arg(host));
    html += QStringLiteral("<h2>%1</h2>\n")
                .arg(labelPair(QStringLiteral("Fungerar det inte?"), QStringLiteral("Still not working?")));
    html += bilingual(QStringLiteral("Spelet säger till om det inte kommer fram. Kontrollera att adressen i "
                                     "inställningen är exakt den ovan, att datorn är ansluten till samma nät som "
                                     "portalen, och att ingen brandvägg stänger porten."),
                      QStringLiteral("The game tells you when it cannot get through. Check that the address in the "
                                     "setting is exactly the one above, that the computer is on the same network as "
                                     "the portal, and that no firewall closes the port."));
    html += bilingual(QStringLiteral("Du behöver vara <a href=\"/registrera/\">medlem</a> för att registrera poäng."),
                      QStringLiteral("You need to be a <a href=\"/registrera/\">member</a> to register scores."));
    return Reply::html(pageFrame(QStringLiteral("Anslut spelet"), QStringLiteral("Connect the game"), html));
}

// Answers in three ways: 404 for something that is not a version number, 404 for a version newer
// than the configured latest, and otherwise a page about the latest version. The number in the
// query only picks the answer; the page for a known version does not repeat it.
Reply PortalServer::versionPage(const QUrlQuery& query)
{
    bool ok = false;
    // toInt() clears `ok` for a missing item, for text and for a number too large for an int, such
    // as 3000000000. Zero and negative numbers do parse, so the range test below catches them.
    const int version = query.queryItemValue(QStringLiteral("gameid")).toInt(&ok);
    if (!ok || version < 1)
        return Reply::html(pageFrame(QStringLiteral("Okänd version"), QStringLiteral("Unknown version"),
                                     bilingual(QStringLiteral("Adressen nämner ingen version av spelet."),
                                               QStringLiteral("The address names no version of the game."))),
                           404);
    // Only what the portal itself knows: the address is anyone's to type.
    const int latest = config.latestVersion;
    // With 3 as the latest, gameid=4 is refused and both numbers are named, while gameid=2 and
    // gameid=3 go on to the page that names version 3.
    if (version > latest)
        return Reply::html(
            pageFrame(QStringLiteral("Okänd version"), QStringLiteral("Unknown version"),
                      notice(QStringLiteral("error"),
                             QStringLiteral("Portalen känner inte till version %1. Den senaste den känner till är %2.")
                                 .arg(version)
                                 .arg(latest),
                             QStringLiteral("The portal knows of no version %1. The newest it knows of is %2.")
                                 .arg(version)
                                 .arg(latest))),
            404);
    QString html =
        notice(QStringLiteral("ok"),
               QStringLiteral("Den senaste versionen av 447 447 &nbsp;Vindelkast är version %1.").arg(latest),
               QStringLiteral("The newest version of 447 447 &nbsp;Vindelkast is version %1.").arg(latest));
    // The address is escaped for both of its uses, as the link's target and as its visible text.
    // With none configured, the page sends the reader to whoever runs the portal.
    if (!config.downloadUrl.isEmpty()) {
        html += bilingual(QStringLiteral("Hämta den nya versionen:"), QStringLiteral("Get the new version:"));
        html += QStringLiteral("<p class=\"big\"><a href=\"%1\">%2</a></p>\n")
                    .arg(escapeHtml(config.downloadUrl), escapeHtml(config.downloadUrl));
    } else {
        html += bilingual(QStringLiteral("Fråga den som driver portalen var du hämtar den."),
                          QStringLiteral("Ask whoever runs the portal where to get it."));
    }
    html += bilingual(QStringLiteral("Dina poäng kan du registrera med den version du har tills vidare."),
                      QStringLiteral("Meanwhile you can register your scores with the version you have."));
    return Reply::html(pageFrame(QStringLiteral("Ny version"), QStringLiteral("New version"), html));
}

// Serves two pages at one address. With `medlem` it is the challenge a friend opens from a shared
// link, shown without a password; without it, or with it empty, it is the form through which a
// member gets that link.
Reply PortalServer::challengePage(const QUrlQuery& query)
{
    const QString memberText = query.queryItemValue(QStringLiteral("medlem"));
    if (!memberText.isEmpty()) {
        bool ok = false;
        const qint64 memberId = memberText.toLongLong(&ok);
        // Text that is not a number never reaches the store. It ends in the same 404 page as a
        // member without scores or an id that nobody has.
        const auto best = ok ? store.bestScoreOf(memberId) : std::nullopt;
        if (!best)
            return Reply::html(pageFrame(QStringLiteral("Utmaningen finns inte"), QStringLiteral("No such challenge"),
                                         bilingual(QStringLiteral("Den medlemmen har inga registrerade poäng. "
                                                                  "<a href=\"/\">Till topplistan</a>."),
                                                   QStringLiteral("That member has no registered scores. "
                                                                  "<a href=\"/\">To the high scores</a>."))),
                               404);
        // The name is the member's own text, so it is escaped before it enters the page.
        const QString name = escapeHtml(best->displayName);
        // The arg() calls at the end bind to the last literal only, not to the whole sum. A
        // percent sign in the member's name is therefore not taken for a marker when the score is
        // filled in.
        QString html = QStringLiteral("<div class=\"card\">\n") +
            bilingual(QStringLiteral("%1 utmanar dig! Slå det här:").arg(name),
                      QStringLiteral("%1 challenges you! Beat this:").arg(name)) +
            QStringLiteral("<p class=\"big\">%1 %2</p>\n</div>\n")
                .arg(best->score)
                .arg(labelPair(QStringLiteral("poäng"), QStringLiteral("points")));
        html += linkList(
            {link(QStringLiteral("/#topplista"), QStringLiteral("Se topplistan"),
                  QStringLiteral("See the high scores")),
             link(QStringLiteral("/registrera/"), QStringLiteral("Bli medlem"), QStringLiteral("Become a member"))});
        return Reply::html(pageFrame(QStringLiteral("Utmaning"), QStringLiteral("Challenge"), html));
    }

    // Only a form: what the portal knows of an address is shown to whoever
    // has its password, never to whoever merely types it.
    const QString email = query.queryItemValue(QStringLiteral("mail"), QUrl::FullyDecoded).trimmed();
    // The address from the query is only put back into the field. Nothing is looked up here, so
    // the page is the same whether or not the address belongs to a member.
    return Reply::html(challengeFormPage(QString(), email));
}

// Checks a member's address and password and answers with the member's own challenge above the
// form. The order is lookup, limits on failed attempts, a possible delay, then the password check,
// whose result comes through a callback. Each path sends one reply, except when the connection has
// gone before the check.
void PortalServer::showChallenge(const Request& request, PendingReply reply)
{
    const UrlEncodedForm form = parseUrlEncodedForm(request.body.toStdString());
    // Spaces around the address are dropped, but the password is taken exactly as typed, since a
    // space may be part of it.
    const QString email = formText(form, "mail").trimmed();
    const std::string password = formText(form, "losen").toStdString();
    // One answer for an unknown address and a wrong password alike.
    const QString refused = notice(QStringLiteral("error"), QStringLiteral("Fel e-postadress eller lösenord."),
                                   QStringLiteral("Wrong e-mail address or password."));
    // The later steps may run after this method has returned, when `request` can no longer be
    // relied on. They work on copies of the address, the e-mail and the password instead.
    const QString address = request.clientAddress;
    const qint64 time = now();
    // A form that did not parse is treated like an unknown address: it gets the same answer and
    // counts as a failed attempt.
    const auto member = form.ok() ? store.memberByEmail(email) : std::nullopt;
    if (!member) {
        // There is no member to count these failures against, so they are counted by client
        // address alone. A client that must wait is told so, and that attempt is not recorded as a
        // further failure.
        if (const qint64 wait = addressFailures.waitFor(address.toStdString(), time)) {
            reply.send(tooManyAttempts(wait));
            return;
        }
        addressFailures.record(address.toStdString(), time);
        reply.send(Reply::html(challengeFormPage(refused, email)));
        return;
    }
    // The two limits work differently: a wait refuses the attempt without looking at the password,
    // while a delay only postpones the check further down.
    const LoginCheck login = loginCheck(member->id, address, time);
    if (login.waitMilliseconds) {
        reply.send(tooManyAttempts(login.waitMilliseconds));
        return;
    }
    // The reply is shared because both the postponed check and its callback need it. From here on
    // `reply` has been moved from, and answers must go through `pending`.
    auto pending = std::make_shared<PendingReply>(std::move(reply));
    const Member who = *member;
    auto checkNow = [this, pending, who, password, address, email, refused] {
        // The client may have left during the delay; the password check is then skipped, as nobody
        // would read its answer.
        if (pending->connectionGone())
            return;
        // The result says only whether the check was started, not whether the password matched. If
        // it was not, the busy notice is sent, and the attempt counts neither as a failure nor as
        // a success.
        const bool started = checker.check(who.id, who.passwordHash, password,
                                           [this, pending, who, address, email, refused](bool match) {
                                               if (!match) {
                                                   // The clock is read again because the delay and the
                                                   // check may have taken a while since `time` was set.
                                                   recordFailedLogin(who.id, address, now());
                                                   pending->send(Reply::html(challengeFormPage(refused, email)));
                                                   return;
                                               }
                                               // A match clears the failures counted for this
                                               // member and address, so earlier slips do not hold
                                               // up the next login.
                                               forgetFailedLogins(who.id, address);
                                               pending->send(Reply::html(challengeFormPage(ownChallenge(who), email)));
                                           });
        if (!started)
            pending->send(Reply::html(challengeFormPage(
                notice(QStringLiteral("error"), QStringLiteral("Portalen är upptagen, försök igen om en stund."),
                       QStringLiteral("The portal is busy, try again in a while.")),
                email)));
    };
    // The server is the timer's context object, so the check does not run if the server is
    // destroyed first. Without a delay the check starts at once, within this call.
    if (login.delayMilliseconds > 0)
        QTimer::singleShot(login.delayMilliseconds, this, checkNow);
    else
        checkNow();
}

// Returns a fragment for the top of challengeFormPage(), not a whole page. It is called only once
// the password has matched. A member without scores gets a notice instead, since the shared link
// would lead to a 404 page.
QString PortalServer::ownChallenge(const Member& member)
{
    const auto best = store.bestScoreOf(member.id);
    if (!best)
        return notice(QStringLiteral("error"), QStringLiteral("Du har inga registrerade poäng ännu: spela först!"),
                      QStringLiteral("You have no registered scores yet: play first!"));
    const QString shareLink = challengeLink(config.publicUrl, member.id);
    // The rank may be missing even though there is a best score; its line is then left out and the
    // rest of the card stands.
    const auto rank = store.rankOf(member.id);
    // Percent-encoding keeps the spaces, question marks and the line break whole inside the
    // address. Subject and body must go into one arg() call: the encoded subject contains "%2F"
    // for its slash, and a second, chained arg() would take the "%2" in it for a marker and put
    // the body there too.
    const QString mailto =
        QStringLiteral("mailto:?subject=%1&body=%2")
            .arg(QString::fromUtf8(
                     QUrl::toPercentEncoding(QStringLiteral("Slå mig i Vindelkast! / Beat me at Vindelkast!"))),
                 QString::fromUtf8(QUrl::toPercentEncoding(
                     QStringLiteral("Jag har %1 poäng. Klarar du mer? / I have %1 points. Can you do better?\n%2")
                         .arg(best->score)
                         .arg(shareLink))));
    // Each arg() belongs to the literal just before it, so the pieces are filled in separately and
    // then joined. In the share link "%1" stands twice and one argument fills both, the target and
    // the visible text. The mailto address is escaped as well, because its "&" stands inside an
    // attribute.
    return QStringLiteral("<div class=\"card\">\n") +
        bilingual(QStringLiteral("Ditt bästa, %1:").arg(escapeHtml(member.displayName)),
                  QStringLiteral("Your best, %1:").arg(escapeHtml(member.displayName))) +
        QStringLiteral("<p class=\"big\">%1 %2</p>\n")
            .arg(best->score)
            .arg(labelPair(QStringLiteral("poäng"), QStringLiteral("points"))) +
        (rank ? bilingual(QStringLiteral("Plats %1 i topplistan.").arg(*rank),
                          QStringLiteral("Rank %1 in the high-score table.").arg(*rank))
              : QString()) +
        QStringLiteral("</div>\n") +
        bilingual(QStringLiteral("Skicka den här länken till dina vänner:"),
                  QStringLiteral("Send this link to your friends:")) +
        QStringLiteral("<p><a class=\"address\" href=\"%1\">%1</a></p>\n").arg(escapeHtml(shareLink)) +
        linkList({QStringLiteral("<a href=\"%1\">%2</a>")
                      .arg(escapeHtml(mailto),
                           labelPair(QStringLiteral("Skicka med e-post"), QStringLiteral("Send by e-mail"))),
                  link(QStringLiteral("/#topplista"), QStringLiteral("Se topplistan"),
                       QStringLiteral("See the high scores"))});
}

// Shares the best-scores section with the home page, but has a fixed number of rows and no list of
// the newest registrations.
Reply PortalServer::sponsorPage(const QUrlQuery& query)
{
    const bool verifiedOnly = wantsVerifiedOnly(query);
    const QList<TableRow> best = store.bestScores(sponsorTableRows, verifiedOnly);
    // As on the home page, an empty table is an error only if the store has reported one and
    // cannot count its scores either.
    if (!store.lastError().isEmpty() && best.isEmpty() && store.scoreCount() < 0)
        return serverError();
    QString html = QStringLiteral("<p class=\"big\">447 447</p>\n");
    html += bilingual(QStringLiteral("Spelet bjuds på av sponsorn med telefonnumret 447 447. Numret är hela spelets "
                                     "mål: hitta de sex siffrorna innan andarna hinner ikapp dig."),
                      QStringLiteral("The game is offered by the sponsor whose telephone number is 447 447. The number "
                                     "is the whole aim of the game: find its six digits before the ghosts catch you."));
    // The switch between the views must lead back to this page, so it gets this page's path.
    html += bestScoresSection(best, QStringLiteral("/447447/"), verifiedOnly);
    // The table above stops at ten rows, so the page ends with the way to the longer one.
    html += linkList(
        {link(QStringLiteral("/"), QStringLiteral("Hela topplistan"), QStringLiteral("The whole high-score table"))});
    return Reply::html(pageFrame(QStringLiteral("Sponsorn"), QStringLiteral("The sponsor"), html));
}

} // namespace vk::portal
