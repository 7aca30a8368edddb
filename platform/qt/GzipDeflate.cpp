// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/GzipDeflate.h"

#include <zlib.h>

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

} // namespace vk
