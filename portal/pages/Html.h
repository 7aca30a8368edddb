// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Building the portal's pages: escaping of everything that members typed,
// the shared frame of every page, and texts in Swedish with English below.

#include <QString>

namespace vk::portal {

// &, <, >, " and ' as entities: safe in element content and in quoted
// attribute values alike.
QString escapeHtml(const QString& text);

// A Swedish paragraph with its English translation below it; both already
// HTML (escape whatever is not).
QString bilingual(const QString& swedishHtml, const QString& englishHtml, const QString& element = QStringLiteral("p"));

// A heading or label in Swedish with the English beneath it, for inline use.
QString labelPair(const QString& swedishHtml, const QString& englishHtml);

// The complete page: doctype, title, the style sheet, the portal's header
// with its links, the content and the footer.
QString pageFrame(const QString& swedishTitle, const QString& englishTitle, const QString& contentHtml);

// A short notice box: "error" or "ok".
QString notice(const QString& kind, const QString& swedishHtml, const QString& englishHtml);

// The style sheet served at /stil.css.
const QByteArray& styleSheet();

// m:ss from milliseconds.
QString formatGameTime(qint64 milliseconds);
// "2026-12-21 14:05" in the server's time zone.
QString formatDateTime(qint64 millisecondsSinceEpoch);

} // namespace vk::portal
