// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gzip/GzipStream.h"

#include <zlib.h>

#include <array>

namespace vk {

namespace {
// zlib's window bits, plus 16: a gzip header and trailer around the stream.
constexpr int gzipWindowBits = 16 + MAX_WBITS;
constexpr int memoryLevel = 8;
// zlib's own default: a key script shrinks about as well as at the best
// level (a random 30-minute game, 140 KB, to 50 KB) in half the time,
// some 10 ms, which the interface thread can spare once a registration.
constexpr int compressionLevel = Z_DEFAULT_COMPRESSION;
} // namespace

QByteArray gzipDeflated(const QByteArray& data)
{
    z_stream stream{};
    if (deflateInit2(&stream, compressionLevel, Z_DEFLATED, gzipWindowBits, memoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // The bound holds the whole stream, so one call finishes it.
    const int result = deflate(&stream, Z_FINISH);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

bool looksGzipped(const QByteArray& body)
{
    return body.size() >= 2 && static_cast<unsigned char>(body[0]) == 0x1f &&
        static_cast<unsigned char>(body[1]) == 0x8b;
}

InflateResult inflateGzip(const QByteArray& compressed, std::size_t maximumInflated, QByteArray& inflated)
{
    inflated.clear();
    if (!looksGzipped(compressed))
        return InflateResult::notGzip;
    z_stream stream{};
    // A gzip header and trailer only, never raw zlib.
    if (inflateInit2(&stream, gzipWindowBits) != Z_OK)
        return InflateResult::corrupt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::array<char, 16384> chunk{};
    InflateResult result = InflateResult::corrupt;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        const std::size_t produced = chunk.size() - stream.avail_out;
        if (static_cast<std::size_t>(inflated.size()) + produced > maximumInflated) {
            result = InflateResult::tooLarge;
            break;
        }
        inflated.append(chunk.data(), static_cast<qsizetype>(produced));
        if (status == Z_STREAM_END) {
            // A second member or bytes after the trailer: not what any
            // writer of ours makes.
            result = stream.avail_in == 0 ? InflateResult::ok : InflateResult::corrupt;
            break;
        }
        if (produced == 0 && stream.avail_in == 0)
            break; // cut short
    }
    inflateEnd(&stream);
    if (result != InflateResult::ok)
        inflated.clear();
    return result;
}

} // namespace vk
