// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/demo/InputScript.h"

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

// A comment that is not one of the directives stays a comment.
void InputScript::readDirective(std::string_view comment, InputScript& script)
{
    std::istringstream fields{std::string(comment)};
    std::string name;
    fields >> name;
    if (name == "seed:") {
        std::uint32_t reading = 0;
        if (readNumber(fields, reading) && !script.seedReading)
            script.seedReading = reading;
    } else if (name == "hold:") {
        std::uint64_t tick = 0;
        std::uint32_t ticks = 0;
        if (readNumber(fields, tick) && readNumber(fields, ticks))
            script.holds.emplace_back(tick, ticks);
    }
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
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) {
            readDirective(std::string_view(line).substr(hash + 1), script);
            line.erase(hash);
        }
        std::istringstream fields(line);
        std::string tickText;
        std::string keysText;
        if (!(fields >> tickText))
            continue;
        std::string extra;
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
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
    return script;
}

std::uint32_t InputScript::holdAfter(std::uint64_t tick) const
{
    std::uint32_t ticks = 0;
    for (const auto& [at, n] : holds)
        if (at == tick)
            ticks = n;
    return ticks;
}

KeyMask InputScript::keysAt(std::uint64_t tick)
{
    while (nextLine < lines.size() && lines[nextLine].tick <= tick) {
        current = lines[nextLine].keys;
        ++nextLine;
    }
    return current;
}

} // namespace vk::demo
