/*
 * Turns the text of a key script into ticks with key masks and plays them back. The parser reads
 * line by line, decodes the keys through one letter table and refuses ticks that do not increase.
 * Playback relies on that order: it moves a cursor forward through the lines, so ticks must be
 * asked for in order.
 */
#include "sim/InputScript.h"

#include "sim/SimOptions.h"

#include <charconv>
#include <sstream>

namespace vk::sim {

namespace {

// The two tables are parallel: a letter's position here is its key's position below, so both must
// change together.
constexpr char keyLetters[] = "RDLUFSN";
constexpr Key keyOfLetter[] = {Key::Right, Key::Down, Key::Left, Key::Up, Key::Space, Key::Return, Key::F1};

} // namespace

std::optional<KeyMask> parseKeys(std::string_view text)
{
    if (text == "-")
        return KeyMask{0};
    // Only "-" means no keys. Repeated letters do no harm, as their bits are merged.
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
    // Letters come out in table order, so "FR" parsed and formatted again is "RF".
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
        // Comments are cut before the fields are split, and lines left blank still count towards
        // the number in messages.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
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
        // Parsing "12x" succeeds but stops at the x, so the end is checked too.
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

KeyMask InputScript::keysAt(std::uint64_t tick)
{
    // Passes every line that is due: with lines at 5 and 9, asking for 10 gives the keys of 9, and
    // asking for 7 afterwards still does.
    while (nextLine < lines.size() && lines[nextLine].tick <= tick) {
        current = lines[nextLine].keys;
        ++nextLine;
    }
    return current;
}

} // namespace vk::sim
