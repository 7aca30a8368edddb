// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/http/RequestFraming.h"

#include <charconv>
#include <optional>

namespace vk::portal {

namespace {

// Changes ASCII letters only, whatever the locale, which is enough for header names and tokens.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // Lines are cut at the line feed, so a CRLF line still carries its carriage return at the
    // back.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Whether a comma-separated header value lists the token.
bool hasToken(std::string_view list, std::string_view token)
{
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (equalsIgnoringCase(trim(list.substr(0, comma)), token))
            return true;
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return false;
}

} // namespace

bool RequestFraming::takeCloseWanted()
{
    // An empty queue means no request has passed finishHeader since the last one was taken.
    if (closeWanted.empty())
        return false;
    const bool close = closeWanted.front();
    closeWanted.pop_front();
    return close;
}

// One call may carry part of a request or several requests, so the loop alternates between header
// and body until the bytes run out or a verdict other than Fine stops it.
RequestFraming::Verdict RequestFraming::feed(std::string_view bytes)
{
    while (verdict == Verdict::Fine && !bytes.empty()) {
        if (!inHeader) {
            // Only the body's own bytes are consumed here; what follows them in the same read
            // starts the next header.
            const std::uint64_t taken = std::min<std::uint64_t>(bodyLeft, bytes.size());
            bodyLeft -= taken;
            bytes.remove_prefix(static_cast<std::size_t>(taken));
            if (bodyLeft == 0) {
                inHeader = true;
                ++completed;
            }
            continue;
        }
        // Blank lines between requests are allowed and ignored.
        if (header.empty()) {
            // Skipped before anything is stored, so stray line ends leave header empty and
            // midRequest() false.
            while (!bytes.empty() && (bytes.front() == '\r' || bytes.front() == '\n'))
                bytes.remove_prefix(1);
            if (bytes.empty())
                break;
        }
        const std::size_t before = header.size();
        const std::size_t room = limits.maximumHeaderBytes - std::min(before, limits.maximumHeaderBytes);
        // One byte beyond the limit is enough to notice an oversized header, and header never
        // holds more than that however large the read is.
        header.append(bytes.substr(0, std::min(bytes.size(), room + 1)));
        // The header ends at the first blank line, whichever line ends it
        // uses: otherwise a bare one before a CRLF one ended the header in
        // one-byte reads and not in one large read, and where a request
        // ends depended on how the bytes arrived.
        std::size_t end = header.find("\r\n\r\n", before >= 3 ? before - 3 : 0);
        std::size_t endLength = 4;
        const std::size_t bare = header.find("\n\n", before >= 1 ? before - 1 : 0);
        if (bare != std::string::npos && (end == std::string::npos || bare < end)) {
            end = bare;
            endLength = 2;
        }
        if (end == std::string::npos) {
            if (header.size() > limits.maximumHeaderBytes)
                verdict = Verdict::HeaderTooLarge;
            bytes = {};
            break;
        }
        // Counts only this read's share: with 18 bytes held before and the blank line found at 16,
        // 16 + 4 - 18 = 2 bytes are used. The rest is body or the next request.
        const std::size_t used = end + endLength - before;
        bytes.remove_prefix(used);
        header.resize(end);
        verdict = finishHeader();
        header.clear();
    }
    return verdict;
}

RequestFraming::Verdict RequestFraming::finishHeader()
{
    std::string_view rest = header;
    const std::size_t lineEnd = rest.find('\n');
    const std::string_view requestLine = trim(rest.substr(0, lineEnd));
    rest = lineEnd == std::string_view::npos ? std::string_view() : rest.substr(lineEnd + 1);
    const std::size_t firstSpace = requestLine.find(' ');
    // Without a first space, npos + 1 wraps to 0 and this search finds nothing either, so the test
    // below covers both cases.
    const std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    if (firstSpace == std::string_view::npos || secondSpace == std::string_view::npos)
        return Verdict::Malformed;
    // Stored before the header lines are checked, so that a refusal from any of them can already
    // name its target.
    requestTarget = std::string(requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1));
    const std::string_view version = trim(requestLine.substr(secondSpace + 1));
    // HTTP/1.0 closes by default and keeps the connection only when asked.
    bool close = equalsIgnoringCase(version, "HTTP/1.0");

    // Kept optional so that an explicit length of 0 still conflicts with a later, different one.
    std::optional<std::uint64_t> length;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view name = trim(line.substr(0, colon));
        const std::string_view value = trim(line.substr(colon + 1));
        // Chunked bodies are not followed here, so the end of such a request could not be found.
        if (equalsIgnoringCase(name, "transfer-encoding"))
            return Verdict::LengthRequired;
        if (equalsIgnoringCase(name, "connection")) {
            // Within one value "close" wins over "keep-alive"; of several Connection lines, the
            // last that names either decides.
            if (hasToken(value, "close"))
                close = true;
            else if (hasToken(value, "keep-alive"))
                close = false;
            continue;
        }
        if (!equalsIgnoringCase(name, "content-length"))
            continue;
        std::uint64_t parsed = 0;
        const auto [at, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
        // The number must fill the whole value: "12abc" stops at the "a", and signs, an empty
        // value or overflow of 64 bits fail as well.
        if (value.empty() || error != std::errc() || at != value.data() + value.size())
            return Verdict::Malformed;
        if (length && *length != parsed)
            return Verdict::Malformed;
        length = parsed;
    }
    const std::uint64_t body = length.value_or(0);
    // The query is cut off before the comparison, so "/api/v1/runs?x=1" still gets the upload
    // limit.
    const std::string_view path = std::string_view(requestTarget).substr(0, requestTarget.find('?'));
    if (body > (path == limits.uploadPath ? limits.maximumUploadBodyBytes : limits.maximumBodyBytes))
        return Verdict::BodyTooLarge;
    bodyLeft = body;
    // Queued as soon as the header is accepted, before the body arrives, and only for requests
    // within the limits.
    closeWanted.push_back(close);
    // A request without a body is complete now; waiting in the body state would leave it uncounted
    // until more bytes came.
    if (bodyLeft == 0)
        ++completed;
    else
        inHeader = false;
    return Verdict::Fine;
}

} // namespace vk::portal
