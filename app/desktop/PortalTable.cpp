// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/PortalTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <cstdio>
#include <limits>

namespace vk {

namespace {

// Turns the server's JSON answer into typed rows, and those rows into the text cells of a table.
// parsePortalTable() checks from the outside in: size, JSON, column names, number of rows, then
// each row through readRow(). One bad row refuses the whole answer, so the caller gets a complete
// table or none. portalTableRows() does no checking and relies on rows that have passed.
const char* const columnNames[] = {"name", "score", "gametime", "run"};
constexpr qsizetype columnCount = 4;

// JSON numbers are doubles: only a whole one within range is taken, so
// that 1e300 or 2.5 is refused rather than rounded into a score.
std::optional<std::int64_t> wholeNumber(const QJsonValue& value, std::int64_t least, std::int64_t most)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // The bounds are compared as doubles before the cast, because casting a double outside the
    // integer's range is undefined. The callers' bounds all lie within 2^53 and convert exactly.
    if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(least) || d > static_cast<double>(most))
        return std::nullopt;
    return static_cast<std::int64_t>(d);
}

// Control and format characters, among them line breaks and marks that turn the writing direction,
// each become one space, so a name stays on its line and cannot reorder the text around it.
std::string plainName(const QString& name)
{
    QString shown = name;
    for (QChar& c : shown)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return shown.toStdString();
}

std::optional<PortalRow> readRow(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray cells = value.toArray();
    if (cells.size() != columnCount || !cells[0].isString())
        return std::nullopt;
    const QString name = cells[0].toString();
    // Counted in UTF-16 units, so a character outside the basic plane, such as an emoji, counts as
    // two.
    if (static_cast<std::size_t>(name.size()) > maxPortalNameLength)
        return std::nullopt;
    // A score may be negative; the time below may not.
    const auto score =
        wholeNumber(cells[1], std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    const auto gameTime = wholeNumber(cells[2], 0, std::numeric_limits<std::int32_t>::max());
    if (!score || !gameTime)
        return std::nullopt;
    PortalRow row{plainName(name), static_cast<std::int32_t>(*score), static_cast<std::int32_t>(*gameTime), {}};
    // Null is the one way to say that a row has no run, and leaves `run` empty. Any other value
    // must be a whole number from 1, or the row is refused.
    if (!cells[3].isNull()) {
        // Beyond 2^53 a double no longer holds every whole number.
        row.run = wholeNumber(cells[3], 1, std::int64_t{1} << 53);
        if (!row.run)
            return std::nullopt;
    }
    return row;
}

// Rounds down to whole seconds and has no hours: 125999 gives 125 seconds and "2:05", 3725000
// gives "62:05".
std::string minutesAndSeconds(std::int32_t milliseconds)
{
    const std::int32_t seconds = milliseconds / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

} // namespace

// `error` is written only on refusal; on success it keeps whatever the caller had in it. An empty
// list of rows is a valid table.
std::optional<std::vector<PortalRow>> parsePortalTable(const QByteArray& body, std::string& error)
{
    const auto refuse = [&error](const char* why) {
        error = why;
        return std::nullopt;
    };
    // Checked before parsing, so that an overlong answer costs no parsing.
    if (static_cast<std::size_t>(body.size()) > maxPortalTableBytes)
        return refuse("the answer is too long");
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return refuse("the answer is not a JSON object");
    const QJsonObject table = document.object();
    const QJsonValue columns = table.value(QStringLiteral("columns"));
    const QJsonValue rows = table.value(QStringLiteral("rows"));
    if (!columns.isArray() || columns.toArray().size() != columnCount)
        return refuse("the answer's columns are not the table's");
    // Names and order must both match, because readRow() picks the cells by position.
    for (qsizetype c = 0; c < columnCount; ++c)
        if (columns.toArray()[c].toString() != QLatin1String(columnNames[c]))
            return refuse("the answer's columns are not the table's");
    if (!rows.isArray() || static_cast<std::size_t>(rows.toArray().size()) > maxPortalRows)
        return refuse("the answer's rows are not a table");
    std::vector<PortalRow> read;
    for (const QJsonValue& value : rows.toArray()) {
        auto row = readRow(value);
        if (!row)
            return refuse("a row of the answer is not the table's");
        read.push_back(std::move(*row));
    }
    return read;
}

std::vector<std::vector<std::string>> portalTableRows(const std::vector<PortalRow>& rows)
{
    std::vector<std::vector<std::string>> shown;
    // The place is the row's position in the answer, from 1; nothing is sorted here. The last cell
    // is ticked when the row has a run.
    for (std::size_t i = 0; i < rows.size(); ++i)
        shown.push_back({std::to_string(i + 1), std::to_string(rows[i].score), minutesAndSeconds(rows[i].gameTime),
                         rows[i].name, rows[i].run ? "\u2713" : ""});
    return shown;
}

} // namespace vk
