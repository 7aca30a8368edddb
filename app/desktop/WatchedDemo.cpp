// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/WatchedDemo.h"

#include <zlib.h>

#include <sstream>

namespace vk {

namespace {

bool isGzip(const QByteArray& body)
{
    return body.size() >= 2 && static_cast<unsigned char>(body[0]) == 0x1f &&
        static_cast<unsigned char>(body[1]) == 0x8b;
}

} // namespace

std::optional<std::string> inflateDemo(const QByteArray& body, std::string& error)
{
    if (!isGzip(body))
        return std::string(body.constData(), static_cast<std::size_t>(body.size()));
    z_stream stream{};
    // 16 + the largest window: gzip's header and trailer, checked.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        error = "cannot be inflated";
        return std::nullopt;
    }
    std::string text;
    char chunk[16384];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    stream.avail_in = static_cast<uInt>(body.size());
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        const std::size_t made = sizeof chunk - stream.avail_out;
        if (text.size() + made > maxDemoTextBytes) {
            inflateEnd(&stream);
            error = "inflates to more than a recording may hold";
            return std::nullopt;
        }
        text.append(chunk, made);
        // All input read and no end of stream: the body was cut short.
        if (result == Z_OK && stream.avail_in == 0 && made < sizeof chunk)
            result = Z_BUF_ERROR;
    }
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!whole) {
        error = "is not a whole gzip stream";
        return std::nullopt;
    }
    return text;
}

std::optional<demo::InputScript> readWatchedDemo(const QByteArray& body, std::string& error)
{
    std::string why;
    const auto text = inflateDemo(body, why);
    std::optional<demo::InputScript> script;
    if (text) {
        std::istringstream in(*text);
        script = demo::InputScript::parse(in, why);
    }
    if (script && !script->seed()) {
        script.reset();
        why = "it names no seed";
    }
    if (!script)
        error = "Inspelningen går inte att spela/The recording cannot be played (" + why + ")";
    return script;
}

} // namespace vk
