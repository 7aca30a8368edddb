// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/pages/Html.h"

#include <QDateTime>

namespace vk::portal {

// One pass over the input, writing to a new string, so the "&" of an entity just added is not
// escaped again: "a<b & c" gives "a&lt;b &amp; c". Text that is already escaped must not come
// through here a second time, or "&lt;" turns into "&amp;lt;" and the reader sees the entity.
QString escapeHtml(const QString& text)
{
    QString out;
    // Room for some growth, an eighth on top: 80 characters reserve 90. It is only a guess to save
    // reallocations; a text with more entities still grows as needed.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

// The element name goes into the opening and closing tags as it is, so it must be a plain tag
// name. The default "p" cannot hold block elements such as lists; pass "div" for those.
QString bilingual(const QString& swedishHtml, const QString& englishHtml, const QString& element)
{
    // All values go in with one arg() call, which does not search inserted text for markers. With
    // chained calls, a "%3" in the Swedish text would be replaced by the English one.
    return QStringLiteral("<%1 lang=\"sv\">%2</%1>\n<%1 class=\"en\" lang=\"en\">%3</%1>\n")
        .arg(element, swedishHtml, englishHtml);
}

// Both parts are spans, so the pair may stand inside a heading, a link, a button or a table
// header. The English drops to a line of its own only where styleSheet() makes .en a block, as in
// h1, th, label and nav; elsewhere the two follow each other with no blank between them.
QString labelPair(const QString& swedishHtml, const QString& englishHtml)
{
    return QStringLiteral("<span lang=\"sv\">%1</span><span class=\"en\" lang=\"en\">%2</span>")
        .arg(swedishHtml, englishHtml);
}

// The kind becomes a CSS class, unescaped, and also picks the ARIA role: "error" gives "alert",
// which screen readers announce at once, and anything else gives the quieter "status". The style
// sheet has colours for "error" and "ok"; another kind would show only the plain box.
QString notice(const QString& kind, const QString& swedishHtml, const QString& englishHtml)
{
    return QStringLiteral("<div class=\"notice %1\" role=\"%2\">\n%3</div>\n")
        .arg(kind, kind == QLatin1String("error") ? QStringLiteral("alert") : QStringLiteral("status"),
             bilingual(swedishHtml, englishHtml));
}

// The titles are plain text and are escaped here, once for the title element and once for the
// heading. The content is inserted as HTML without any change, so whoever builds it must have
// escaped the members' texts already.
QString pageFrame(const QString& swedishTitle, const QString& englishTitle, const QString& contentHtml)
{
    // The nine markers are filled by a single arg() call, so a "%9" in a title or in the content
    // stays as typed. The arguments must keep the order of the numbers: %1 and %2 titles, %3 to %6
    // links, %7 heading, %8 content, %9 footer.
    return QStringLiteral("<!DOCTYPE html>\n"
                          "<html lang=\"sv\">\n<head>\n<meta charset=\"utf-8\">\n"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                          "<title>%1 / %2 – Kavlo</title>\n"
                          "<link rel=\"stylesheet\" href=\"/stil.css\">\n</head>\n<body>\n"
                          "<header class=\"site\">\n<a class=\"brand\" href=\"/\">Kavlo<small>447 447 "
                          "&nbsp;Vindelkast</small></a>\n"
                          "<nav>\n<a href=\"/\">%3</a>\n<a href=\"/registrera/\">%4</a>\n"
                          "<a href=\"/useradm/challenge/\">%5</a>\n<a href=\"/dll/\">%6</a>\n</nav>\n</header>\n"
                          "<main>\n<h1>%7</h1>\n%8</main>\n"
                          "<footer>\n%9</footer>\n</body>\n</html>\n")
        .arg(escapeHtml(swedishTitle), escapeHtml(englishTitle),
             labelPair(QStringLiteral("Topplista"), QStringLiteral("High scores")),
             labelPair(QStringLiteral("Bli medlem"), QStringLiteral("Join")),
             labelPair(QStringLiteral("Utmana"), QStringLiteral("Challenge")),
             labelPair(QStringLiteral("Hjälp"), QStringLiteral("Help")),
             labelPair(escapeHtml(swedishTitle), escapeHtml(englishTitle)), contentHtml,
             bilingual(QStringLiteral("Kavlo är en spelportal med gratis spel. "
                                      "<a href=\"/getpass.asp\">Glömt lösenordet?</a>"),
                       QStringLiteral("Kavlo is a game portal with free games. "
                                      "<a href=\"/getpass.asp\">Forgot your password?</a>")));
}

// The bytes are built at the first call and kept until the program ends, so callers may hold on to
// the reference. C++ makes the initialisation of a local static happen once even if several
// threads call at the same time.
const QByteArray& styleSheet()
{
    // The class names are shared with the code that writes the HTML, so rename them in both
    // places. "vh" clips its text instead of using display: none, because screen readers skip what
    // is not displayed. "hide-narrow" drops a table column on screens up to 30rem wide, and must
    // stand on the header cell and on the cells below it alike, or the columns shift.
    static const QByteArray css = R"css(:root {
  --ink: #1d2433; --muted: #5b6478; --paper: #fbf8f1; --card: #ffffff;
  --accent: #c0392b; --accent-dark: #8e2a20; --gold: #f2b632; --line: #e4ddcf;
  --night: #1f2a44;
}
* { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; }
body { margin: 0; background: var(--paper); color: var(--ink);
  font: 1rem/1.5 system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", Arial, sans-serif; }
a { color: var(--accent-dark); }
header.site { background: var(--night); color: #fff; padding: .75rem 1rem;
  display: flex; flex-wrap: wrap; align-items: center; gap: .5rem 1.5rem;
  border-bottom: 4px solid var(--gold); }
.brand { color: #fff; text-decoration: none; font-weight: 800; font-size: 1.6rem; letter-spacing: .02em; }
.brand small { display: block; font-size: .75rem; font-weight: 600; color: var(--gold); letter-spacing: .12em; }
header nav { display: flex; flex-wrap: wrap; gap: .25rem 1rem; }
header nav a { color: #fff; text-decoration: none; padding: .25rem 0; }
header nav a:hover, header nav a:focus { text-decoration: underline; }
header nav .en { color: #b9c3da; }
main { max-width: 48rem; margin: 0 auto; padding: 1rem; }
h1 { font-size: 1.6rem; margin: .5rem 0 1rem; line-height: 1.2; }
h2 { font-size: 1.2rem; margin: 1.75rem 0 .5rem; }
h1 .en, h2 .en, th .en, label .en, nav .en, button .en, .big .en { display: block; font-size: .7em; font-weight: 500; }
p { margin: .25rem 0; }
p.en, li.en, div.en { color: var(--muted); font-size: .92em; margin-bottom: .9rem; }
.en { color: var(--muted); }
.card { background: var(--card); border: 1px solid var(--line); border-radius: .6rem; padding: 1rem; margin: 1rem 0; }
.table-wrap { overflow-x: auto; }
table { width: 100%; border-collapse: collapse; background: var(--card); }
th, td { padding: .45rem .6rem; text-align: left; border-bottom: 1px solid var(--line); vertical-align: top; }
th { font-size: .9rem; background: #f3eee3; }
td.num, th.num { text-align: right; font-variant-numeric: tabular-nums; }
td.name { overflow-wrap: anywhere; }
tr.top1 td { font-weight: 700; }
.rank { color: var(--muted); width: 2.5rem; }
.proof { width: 1.5rem; padding-left: 0; padding-right: 0; text-align: center; }
a.verified { color: #1e7a34; font-weight: 800; text-decoration: none; }
a.verified:hover, a.verified:focus { text-decoration: underline; }
.proof-note { font-size: .9rem; margin: .5rem 0; }
.proof-note span[aria-hidden] { color: #1e7a34; font-weight: 800; }
.view-switch { margin: .5rem 0 .75rem; }
.vh { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0);
  white-space: nowrap; }
form.card label { display: block; font-weight: 600; margin-top: .9rem; }
input[type=email], input[type=password], input[type=text] { width: 100%; font: inherit; padding: .55rem .6rem;
  border: 1px solid #b8b0a0; border-radius: .4rem; background: #fff; margin-top: .25rem; }
input:focus { outline: 3px solid var(--gold); outline-offset: 1px; }
.hint { font-weight: 400; color: var(--muted); font-size: .9rem; }
button { margin-top: 1.2rem; font: inherit; font-weight: 700; color: #fff; background: var(--accent);
  border: 0; border-radius: .4rem; padding: .6rem 1.2rem; cursor: pointer; }
button:hover, button:focus { background: var(--accent-dark); }
button .en { color: #ffe3dd; }
.notice { border-radius: .5rem; padding: .6rem .9rem; margin: 1rem 0; border: 1px solid; }
.notice.error { background: #fdecea; border-color: #e6a39b; }
.notice.ok { background: #eaf6ec; border-color: #9fd0a8; }
.notice p.en { margin-bottom: 0; }
.big { font-size: 2.4rem; font-weight: 800; color: var(--accent); margin: .25rem 0; }
.big .address { font-size: min(2.4rem, 6.5vw); }
.links { display: flex; flex-wrap: wrap; gap: .75rem; margin: 1rem 0; padding: 0; list-style: none; }
.links a, .view-switch a { display: inline-block; background: var(--card); border: 1px solid var(--line); border-radius: .5rem;
  padding: .5rem .8rem; text-decoration: none; font-weight: 600; }
.links a .en, .view-switch a .en { display: block; font-size: .8em; font-weight: 400; }
code, .address { font-family: ui-monospace, "DejaVu Sans Mono", monospace; background: #f3eee3;
  padding: .05rem .3rem; border-radius: .25rem; overflow-wrap: anywhere; }
footer { max-width: 48rem; margin: 2rem auto 1rem; padding: 1rem; border-top: 1px solid var(--line);
  font-size: .9rem; }
@media (max-width: 30rem) {
  .brand { font-size: 1.3rem; }
  h1 { font-size: 1.35rem; }
  th, td { padding: .4rem .35rem; }
  .hide-narrow { display: none; }
}
)css";
    return css;
}

// Minutes are not turned into hours: 65000 ms gives "1:05" and 3725000 ms gives "62:05".
QString formatGameTime(qint64 milliseconds)
{
    // A negative time counts as 0 and shows "0:00". The division drops the part of a second, so
    // 59999 ms is still "0:59".
    const qint64 seconds = qMax<qint64>(0, milliseconds) / 1000;
    // The seconds are filled up to two digits with a zero, the minutes are not.
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The result follows the server's time zone setting: 0 gives "1970-01-01 00:00" on a server in UTC
// and "1970-01-01 01:00" on one in Stockholm.
QString formatDateTime(qint64 millisecondsSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(millisecondsSinceEpoch)
        .toLocalTime()
        .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace vk::portal
