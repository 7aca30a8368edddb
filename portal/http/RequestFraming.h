// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Follows the requests on one connection as their bytes arrive, only far
// enough to know where each request ends, so that a request that is too big
// or cannot be framed is refused before it is buffered. The HTTP server
// behind it parses the requests properly.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace vk::portal {

struct FramingLimits {
    std::size_t maximumHeaderBytes = 16 * 1024;
    // The game builds its form in a buffer of 16 384 bytes; no page's form
    // comes near that either.
    std::size_t maximumBodyBytes = 16 * 1024;
    // Except for the one route that takes a compressed recording.
    std::string uploadPath = "/api/v1/runs";
    std::size_t maximumUploadBodyBytes = 256 * 1024;
};

class RequestFraming {
public:
    enum class Verdict {
        Fine,
        HeaderTooLarge, // 431
        BodyTooLarge,   // 413
        LengthRequired, // 411: a body without Content-Length (chunked, say)
        Malformed,      // 400: an unreadable or contradictory Content-Length
    };

    explicit RequestFraming(FramingLimits chosen = {}) : limits(chosen) {}

    // Takes the next bytes of the connection. Once it has answered anything
    // but Fine, it keeps that answer.
    Verdict feed(std::string_view bytes);

    // The target of the request being framed (or the last one), for a refusal
    // that must say something the game can read.
    const std::string& target() const { return requestTarget; }
    int requestsFramed() const { return completed; }
    // Whether some bytes of a request have come and not yet all of it.
    bool midRequest() const { return !inHeader || !header.empty(); }
    // For each framed request not yet taken, in order: whether the client
    // wants the connection closed after its answer (HTTP/1.0 without
    // keep-alive, or "Connection: close").
    bool takeCloseWanted();

private:
    Verdict finishHeader();

    FramingLimits limits;
    Verdict verdict = Verdict::Fine;
    bool inHeader = true;
    std::string header;
    std::uint64_t bodyLeft = 0;
    std::string requestTarget;
    int completed = 0;
    std::deque<bool> closeWanted;
};

} // namespace vk::portal
