// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scoretable/ScoreTableFile.h"

#include <atomic>
#include <charconv>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace vk {

namespace {

// Turns a score table into text and back, and keeps that text on disk without exposing a partial
// file. Loading reads the whole file and checks it line by line; one bad line refuses it all, and
// the result is then an empty table with a state that tells why. Saving formats the table, writes
// and syncs a temporary file, then renames it into place. Saving does not look at the state a load
// returned, so the caller must hold back after `newer` or `unreadable`.
template <typename Number>
bool parseNumber(std::string_view text, Number& value)
{
    const char* end = text.data() + text.size();
    // from_chars skips no blanks and takes no plus sign. It stops at the first character that does
    // not fit, so `last == end` is what refuses "12x"; a number too big for the type comes back as
    // an error.
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc{} && last == end;
}

// The last part takes the rest of the line, further tabs included. A line with too few tabs gives
// fewer parts, so the caller must check the count. The parts are views and live no longer than the
// text behind `line`.
std::vector<std::string_view> splitTabs(std::string_view line, std::size_t fields)
{
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < fields) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            break;
        parts.push_back(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    parts.push_back(line);
    return parts;
}

// 2026-12-21T01:35:00Z: digits where the digits go.
bool looksLikeDate(std::string_view d)
{
    constexpr std::string_view shape = "0000-00-00T00:00:00Z";
    if (d.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (shape[i] == '0' ? (d[i] < '0' || d[i] > '9') : d[i] != shape[i])
            return false;
    }
    return true;
}

std::optional<GameRecord> parseGame(std::string_view line)
{
    const auto f = splitTabs(line, 6);
    if (f.size() != 6)
        return std::nullopt;
    GameRecord g;
    if (!parseNumber(f[0], g.score) || g.score <= 0 || !parseNumber(f[1], g.level) || g.level <= 0 ||
        !parseNumber(f[2], g.character) || (g.character != 0 && g.character != 1) || !parseNumber(f[3], g.playTime) ||
        !looksLikeDate(f[4]))
        return std::nullopt;
    g.date = std::string(f[4]);
    g.name = std::string(f[5]);
    // A name that keptName() would change is refused, so entering the game later cannot alter what
    // the file held. This also catches a tab in the name, which splitTabs() leaves in the last
    // part.
    if (ScoreTable::keptName(g.name) != g.name)
        return std::nullopt;
    return g;
}

// Unique among the programs and threads that may write at the same time.
std::filesystem::path temporaryBeside(const std::filesystem::path& path)
{
    static std::atomic<unsigned> counter{0};
    return path.string() + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool writeAndSync(const std::filesystem::path& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        // write() may take fewer bytes than asked, so the loop goes on from `done`. An interrupted
        // call is tried again; a result of 0 counts as failure, which ends the loop.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    // On the disk before the rename makes it the table: a crash then leaves
    // the old table or the new one, not an empty file.
    ok = ok && ::fsync(fd) == 0;
    // close() stands first so that the descriptor is released even when an earlier step failed.
    ok = ::close(fd) == 0 && ok;
    return ok;
}

} // namespace

std::string formatScoreTable(const ScoreTable& table)
{
    std::string out = "# The ten best games of this computer, best first: score, level, character,\n"
                      "# play time in milliseconds, date (UTC) and name, separated by tabs.\n";
    out += std::string(scoreTableMagic) + " " + std::to_string(scoreTableVersion) + "\n";
    // Each game ends in a line break, the last one too: parseScoreTable() takes a missing one as
    // the sign of a file cut short.
    for (const GameRecord& g : table.games())
        out += std::to_string(g.score) + '\t' + std::to_string(g.level) + '\t' + std::to_string(g.character) + '\t' +
            std::to_string(g.playTime) + '\t' + g.date + '\t' + g.name + '\n';
    return out;
}

std::optional<ScoreTable> parseScoreTable(std::string_view text, std::string& problem, bool& newer)
{
    newer = false;
    ScoreTable table;
    bool headerSeen = false;
    int number = 0;
    std::size_t games = 0;
    // The highest possible value, so that the first game passes the order check whatever its
    // score.
    std::int32_t lastScore = std::numeric_limits<std::int32_t>::max();
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            problem = "the last line is not complete";
            return std::nullopt;
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (!line.empty() && line.front() == '#')
            continue;
        const std::string at = "line " + std::to_string(number) + ": ";
        if (!headerSeen) {
            const std::string_view magic(scoreTableMagic);
            int version = 0;
            // The length test comes first: it makes line[magic.size()] a valid index and asks for
            // something after the space. A carriage return after the version fails too, as
            // parseNumber() must use up the text.
            if (line.size() <= magic.size() + 1 || line.substr(0, magic.size()) != magic || line[magic.size()] != ' ' ||
                !parseNumber(line.substr(magic.size() + 1), version) || version < 1) {
                problem = at + "not a score table of this game";
                return std::nullopt;
            }
            // Decided before any game is read, since a later format may lay out its lines
            // differently.
            if (version > scoreTableVersion) {
                newer = true;
                problem = "written by a newer version (format " + std::to_string(version) + ")";
                return std::nullopt;
            }
            headerSeen = true;
            continue;
        }
        const std::optional<GameRecord> game = parseGame(line);
        if (!game) {
            problem = at + "not a game";
            return std::nullopt;
        }
        // Equal scores may follow each other; only a rise is refused, so 95 and then 340 fails.
        // The eleventh game fails on the count.
        if (++games > ScoreTable::capacity || game->score > lastScore) {
            problem = at + "more than ten games, or not best first";
            return std::nullopt;
        }
        lastScore = game->score;
        table.enter(*game);
    }
    if (!headerSeen) {
        problem = "empty";
        return std::nullopt;
    }
    return table;
}

LoadedScoreTable loadScoreTable(const std::filesystem::path& path)
{
    LoadedScoreTable result;
    std::error_code error;
    // exists() is false both when there is no file and when that cannot be found out; only the
    // second sets `error`.
    if (!std::filesystem::exists(path, error)) {
        result.state = error ? ScoreFileState::unreadable : ScoreFileState::missing;
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file does not count as unreadable: copying nothing sets the fail bit of `text`, not
    // of `in`, and the parser then reports "empty".
    if (!in || std::filesystem::is_directory(path, error)) {
        result.state = ScoreFileState::unreadable;
        result.problem = "cannot be read";
        return result;
    }
    bool newer = false;
    std::optional<ScoreTable> table = parseScoreTable(text.str(), result.problem, newer);
    if (table) {
        result.table = std::move(*table);
        result.state = ScoreFileState::loaded;
        return result;
    }
    if (newer) {
        result.state = ScoreFileState::newer;
        return result;
    }
    for (int n = 1; n < 1000; ++n) {
        const std::filesystem::path aside = path.string() + ".damaged-" + std::to_string(n);
        if (std::filesystem::exists(aside, error))
            continue;
        std::filesystem::rename(path, aside, error);
        if (!error) {
            result.state = ScoreFileState::setAside;
            result.setAsidePath = aside;
            return result;
        }
        break;
    }
    // It could not be moved: it stays, and nothing is written over it.
    result.state = ScoreFileState::unreadable;
    return result;
}

bool saveScoreTable(const std::filesystem::path& path, const ScoreTable& table)
{
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    const std::filesystem::path fresh = temporaryBeside(path);
    if (!writeAndSync(fresh, formatScoreTable(table))) {
        std::filesystem::remove(fresh, error);
        return false;
    }
    // rename() clears `error` when it succeeds, so a failure left there by create_directories()
    // does not linger.
    std::filesystem::rename(fresh, path, error);
    if (error) {
        std::filesystem::remove(fresh, error);
        return false;
    }
    return true;
}

} // namespace vk
