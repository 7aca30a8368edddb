// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/demo/InputScript.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace vk::demo {

namespace {

// Turns the text of a key script into an InputScript and answers, for a given tick, which keys are
// held, how long a hold follows and whether it was drawn. parse cuts each line at its first '#':
// readDirective takes what follows, and Fields with the number readers takes the tick and keys
// before it. After the last line settle sorts the holds and late ranges, and holdAfter and drawnAt
// rely on that order for their searches. keysAt moves a cursor kept in the script, so asking for
// keys changes the object.
constexpr char keyLetters[] = "RDLUFSN";
// Entry i is the key of letter i in keyLetters, so both tables must change together.
constexpr Key keyOfLetter[] = {Key::Right, Key::Down, Key::Left, Key::Up, Key::Space, Key::Return, Key::F1};

// The whitespace-separated words of one line, as a stream's `>>` reads
// them (the same six blanks of the "C" locale), without building a stream
// for every line: a 30-minute recording has tens of thousands of lines and
// a judge reads every one.
class Fields {
public:
    // Only a view is kept: the text must outlive this object and the words it hands out.
    explicit Fields(std::string_view text) : rest(text) {}

    // On false `word` keeps its old value. From " 12 RD" the first call gives "12" and leaves "
    // RD".
    bool next(std::string_view& word)
    {
        std::size_t begin = 0;
        while (begin < rest.size() && isBlank(rest[begin]))
            ++begin;
        if (begin == rest.size()) {
            rest = {};
            return false;
        }
        std::size_t end = begin + 1;
        while (end < rest.size() && !isBlank(rest[end]))
            ++end;
        word = rest.substr(begin, end - begin);
        rest.remove_prefix(end);
        return true;
    }

    // Takes a word if one is left, so it belongs after the last wanted field.
    bool exhausted()
    {
        std::string_view extra;
        return !next(extra);
    }

private:
    // The range from tab to carriage return also covers the '\r' that getline leaves on lines
    // ending in CRLF.
    static bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    std::string_view rest;
};

template <typename Number>
bool readWholeNumber(std::string_view text, Number& value)
{
    const char* end = text.data() + text.size();
    const auto [last, status] = std::from_chars(text.data(), end, value);
    // from_chars stops without an error at the first character that is no digit, so "12x" is
    // refused only because `last` falls short of `end`. `value` may then already hold 12: use it
    // only after true. Empty and overflowing text fail by status.
    return status == std::errc{} && last == end;
}

template <typename Number>
bool readNumber(Fields& fields, Number& value)
{
    std::string_view text;
    return fields.next(text) && readWholeNumber(text, value);
}

} // namespace

// A comment that is not one of the directives stays a comment. A
// directive that a replay depends on and cannot be read is refused: a
// replay that guessed would run a different game.
bool InputScript::readDirective(std::string_view comment, std::string& why)
{
    Fields fields(comment);
    std::string_view name;
    fields.next(name);
    if (name == "seed:") {
        std::uint32_t reading = 0;
        // The first readable seed wins; an unreadable one is passed over as a plain comment.
        if (readNumber(fields, reading) && !seedReading)
            seedReading = reading;
    } else if (name == "hold:") {
        std::uint64_t tick = 0;
        std::uint32_t ticks = 0;
        if (readNumber(fields, tick) && readNumber(fields, ticks)) {
            // Counted before settle drops repeats, so several holds for one tick each use up room.
            if (holds.size() == maxHolds) {
                why = "more than " + std::to_string(maxHolds) + " holds";
                return false;
            }
            holds.emplace_back(tick, ticks);
        }
    } else if (name == "demo") {
        int number = 0;
        if (!fields.next(name) || name != "format:")
            return true;
        if (!readNumber(fields, number) || !fields.exhausted() || number < 1) {
            why = "bad demo format line";
            return false;
        }
        if (number > currentFormat) {
            why = "demo format " + std::to_string(number) + " is newer than this program reads (" +
                std::to_string(currentFormat) + ")";
            return false;
        }
        formatNumber = number;
    } else if (name == "late:") {
        std::string_view text;
        TickRange range;
        bool ok = fields.next(text) && fields.exhausted();
        if (ok) {
            const std::size_t dash = text.find('-');
            // Without a dash, substr takes the whole text: "7" becomes 7 to 7 and "5-9" becomes 5
            // to 9. "-9" fails here on its empty first number.
            ok = readWholeNumber(text.substr(0, dash), range.first);
            range.last = range.first;
            if (ok && dash != std::string_view::npos)
                ok = dash + 1 != text.size() && readWholeNumber(text.substr(dash + 1), range.last);
            // The upper bound also keeps `last + 1` in settle from wrapping round to 0.
            ok = ok && range.first <= range.last && range.last < maxTicks;
        }
        if (!ok) {
            why = "bad late ticks (use '# late: TICK' or '# late: FIRST-LAST', below " + std::to_string(maxTicks) + ")";
            return false;
        }
        if (late.size() == maxLateRanges) {
            why = "more than " + std::to_string(maxLateRanges) + " late lines";
            return false;
        }
        late.push_back(range);
    }
    return true;
}

std::optional<KeyMask> parseKeys(std::string_view text)
{
    if (text == "-")
        return KeyMask{0};
    if (text.empty())
        return std::nullopt;
    KeyMask mask = 0;
    for (const char c : text) {
        const std::string_view letters(keyLetters);
        const std::size_t at = letters.find(c);
        if (at == std::string_view::npos)
            return std::nullopt;
        // Bits are joined by OR, so a repeated letter changes nothing and order does not matter.
        mask = static_cast<KeyMask>(mask | keyBit(keyOfLetter[at]));
    }
    return mask;
}

std::string formatKeys(KeyMask mask)
{
    std::string out;
    for (std::size_t i = 0; i < sizeof keyOfLetter / sizeof keyOfLetter[0]; ++i) {
        // Letters come out in table order: keys parsed from "UR" are written "RU".
        if ((mask & keyBit(keyOfLetter[i])) != 0)
            out.push_back(keyLetters[i]);
    }
    return out.empty() ? "-" : out;
}

std::optional<InputScript> InputScript::parse(std::istream& in, std::string& error)
{
    InputScript script;
    std::string line;
    // Blank and comment lines count too, so an error names the line as an editor shows it.
    for (int number = 1; std::getline(in, line); ++number) {
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        std::string_view words(line);
        // A directive may share a line with keys: "5 R # hold: 5 40" gives both.
        if (const std::size_t hash = words.find('#'); hash != std::string_view::npos) {
            std::string why;
            if (!script.readDirective(words.substr(hash + 1), why))
                return fail(why);
            words = words.substr(0, hash);
        }
        Fields fields(words);
        std::string_view tickText;
        std::string_view keysText;
        if (!fields.next(tickText))
            continue;
        if (!fields.next(keysText) || !fields.exhausted())
            return fail("expected 'TICK KEYS'");
        ScriptLine parsed;
        if (!readWholeNumber(tickText, parsed.tick))
            return fail("bad tick number '" + std::string(tickText) + "'");
        // The run goes through the last line's tick, and no further than
        // the runner's limit.
        if (parsed.tick >= maxTicks)
            return fail("tick " + std::string(tickText) + " is beyond the last tick a run can reach (" +
                        std::to_string(maxTicks - 1) + ")");
        const std::optional<KeyMask> keys = parseKeys(keysText);
        if (!keys)
            return fail("bad keys '" + std::string(keysText) + "' (use - or letters of RDLUFSN)");
        parsed.keys = *keys;
        // Equal ticks are refused as well; the binary search in keysAt needs this order.
        if (!script.lines.empty() && parsed.tick <= script.lines.back().tick)
            return fail("ticks must increase from line to line");
        script.lines.push_back(parsed);
    }
    // getline also stops at the plain end of the input; only bad() tells a failed read from that.
    if (in.bad()) {
        error = "read error";
        return std::nullopt;
    }
    script.settle();
    return script;
}

// Holds and late lines may come in any order; once sorted, each tick is
// answered by a binary search, so a replay stays linear in the script.
void InputScript::settle()
{
    // The last line for a tick wins, as the last of two holds does.
    std::stable_sort(holds.begin(), holds.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<std::uint64_t, std::uint32_t>> kept;
    for (const auto& hold : holds) {
        // Holds of 40 and then 10 after tick 5 leave 10; a later hold of 0 cancels the earlier
        // one.
        if (!kept.empty() && kept.back().first == hold.first)
            kept.back() = hold;
        else
            kept.push_back(hold);
    }
    holds = std::move(kept);

    std::sort(late.begin(), late.end(), [](const TickRange& a, const TickRange& b) { return a.first < b.first; });
    std::vector<TickRange> merged;
    for (const TickRange& range : late) {
        // Touching ranges join too: 3-5 and 6-8 become 3-8. The max matters when one lies inside
        // another, as 4-5 in 3-9. Afterwards the ends increase like the starts, which drawnAt's
        // search by `last` needs.
        if (!merged.empty() && range.first <= merged.back().last + 1)
            merged.back().last = std::max(merged.back().last, range.last);
        else
            merged.push_back(range);
    }
    late = std::move(merged);
}

std::uint32_t InputScript::holdAfter(std::uint64_t tick) const
{
    const auto at = std::lower_bound(holds.begin(), holds.end(), tick,
                                     [](const auto& hold, std::uint64_t t) { return hold.first < t; });
    // The search may land on a later tick's hold, so the tick must match exactly.
    return at != holds.end() && at->first == tick ? at->second : 0;
}

bool InputScript::drawnAt(std::uint64_t tick) const
{
    if (!recordsDrawing() && tick == 0)
        return false;
    // The first stretch that ends at or after the tick.
    const auto at = std::lower_bound(late.begin(), late.end(), tick,
                                     [](const TickRange& range, std::uint64_t t) { return range.last < t; });
    // With one late range 3-8, tick 2 finds it but lies before its start and tick 9 finds none:
    // both were drawn. Tick 5 lies inside and was not.
    return at == late.end() || at->first > tick;
}

KeyMask InputScript::keysAt(std::uint64_t tick)
{
    if (tick < lastAsked) {
        // Asked out of order: start again from the line in force.
        const auto after = std::upper_bound(lines.begin(), lines.end(), tick,
                                            [](std::uint64_t t, const ScriptLine& line) { return t < line.tick; });
        nextLine = static_cast<std::size_t>(after - lines.begin());
        current = nextLine == 0 ? KeyMask{0} : lines[nextLine - 1].keys;
    }
    lastAsked = tick;
    // A loop, since a jump forward may pass several lines; the last one passed is in force.
    while (nextLine < lines.size() && lines[nextLine].tick <= tick) {
        current = lines[nextLine].keys;
        ++nextLine;
    }
    return current;
}

} // namespace vk::demo
