// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/demo/InputScript.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace vk::demo {

namespace {

constexpr char keyLetters[] = "RDLUFSN";
constexpr Key keyOfLetter[] = {Key::Right, Key::Down, Key::Left, Key::Up, Key::Space, Key::Return, Key::F1};

template <typename Number>
bool readNumber(std::istringstream& fields, Number& value)
{
    std::string text;
    if (!(fields >> text))
        return false;
    const char* end = text.data() + text.size();
    const auto [last, status] = std::from_chars(text.data(), end, value);
    return status == std::errc{} && last == end;
}

} // namespace

// A comment that is not one of the directives stays a comment. A
// directive that a replay depends on and cannot be read is refused: a
// replay that guessed would run a different game.
bool InputScript::readDirective(std::string_view comment, std::string& why)
{
    std::istringstream fields{std::string(comment)};
    std::string name;
    fields >> name;
    std::string extra;
    if (name == "seed:") {
        std::uint32_t reading = 0;
        if (readNumber(fields, reading) && !seedReading)
            seedReading = reading;
    } else if (name == "hold:") {
        std::uint64_t tick = 0;
        std::uint32_t ticks = 0;
        if (readNumber(fields, tick) && readNumber(fields, ticks)) {
            if (holds.size() == maxHolds) {
                why = "more than " + std::to_string(maxHolds) + " holds";
                return false;
            }
            holds.emplace_back(tick, ticks);
        }
    } else if (name == "demo") {
        int number = 0;
        if (!(fields >> name) || name != "format:")
            return true;
        if (!readNumber(fields, number) || (fields >> extra) || number < 1) {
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
        std::string text;
        TickRange range;
        bool ok = static_cast<bool>(fields >> text) && !(fields >> extra);
        if (ok) {
            const std::size_t dash = text.find('-');
            const char* begin = text.data();
            const char* end = begin + text.size();
            const char* split = dash == std::string::npos ? end : begin + dash;
            const auto first = std::from_chars(begin, split, range.first);
            ok = first.ec == std::errc{} && first.ptr == split;
            range.last = range.first;
            if (ok && dash != std::string::npos) {
                const auto last = std::from_chars(split + 1, end, range.last);
                ok = last.ec == std::errc{} && last.ptr == end && split + 1 != end;
            }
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
        mask = static_cast<KeyMask>(mask | keyBit(keyOfLetter[at]));
    }
    return mask;
}

std::string formatKeys(KeyMask mask)
{
    std::string out;
    for (std::size_t i = 0; i < sizeof keyOfLetter / sizeof keyOfLetter[0]; ++i) {
        if ((mask & keyBit(keyOfLetter[i])) != 0)
            out.push_back(keyLetters[i]);
    }
    return out.empty() ? "-" : out;
}

std::optional<InputScript> InputScript::parse(std::istream& in, std::string& error)
{
    InputScript script;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) {
            std::string why;
            if (!script.readDirective(std::string_view(line).substr(hash + 1), why))
                return fail(why);
            line.erase(hash);
        }
        std::istringstream fields(line);
        std::string tickText;
        std::string keysText;
        if (!(fields >> tickText))
            continue;
        std::string extra;
        if (!(fields >> keysText) || (fields >> extra))
            return fail("expected 'TICK KEYS'");
        ScriptLine parsed;
        const char* end = tickText.data() + tickText.size();
        const auto [last, status] = std::from_chars(tickText.data(), end, parsed.tick);
        if (status != std::errc{} || last != end)
            return fail("bad tick number '" + tickText + "'");
        // The run goes through the last line's tick, and no further than
        // the runner's limit.
        if (parsed.tick >= maxTicks)
            return fail("tick " + tickText + " is beyond the last tick a run can reach (" +
                        std::to_string(maxTicks - 1) + ")");
        const std::optional<KeyMask> keys = parseKeys(keysText);
        if (!keys)
            return fail("bad keys '" + keysText + "' (use - or letters of RDLUFSN)");
        parsed.keys = *keys;
        if (!script.lines.empty() && parsed.tick <= script.lines.back().tick)
            return fail("ticks must increase from line to line");
        script.lines.push_back(parsed);
    }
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
        if (!kept.empty() && kept.back().first == hold.first)
            kept.back() = hold;
        else
            kept.push_back(hold);
    }
    holds = std::move(kept);

    std::sort(late.begin(), late.end(), [](const TickRange& a, const TickRange& b) { return a.first < b.first; });
    std::vector<TickRange> merged;
    for (const TickRange& range : late) {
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
    return at != holds.end() && at->first == tick ? at->second : 0;
}

bool InputScript::drawnAt(std::uint64_t tick) const
{
    if (!recordsDrawing() && tick == 0)
        return false;
    // The first stretch that ends at or after the tick.
    const auto at = std::lower_bound(late.begin(), late.end(), tick,
                                     [](const TickRange& range, std::uint64_t t) { return range.last < t; });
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
    while (nextLine < lines.size() && lines[nextLine].tick <= tick) {
        current = lines[nextLine].keys;
        ++nextLine;
    }
    return current;
}

} // namespace vk::demo
