// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/runs/GzipInflate.h"

#include <zlib.h>

#include <array>

namespace vk::portal {

// Hands zlib the whole body at once and drains it through a fixed 16 KiB chunk. Every result but
// ok leaves `inflated` empty, so a caller never sees half a body.
InflateResult inflateGzip(const QByteArray& compressed, std::size_t maximumInflated, QByteArray& inflated)
{
    inflated.clear();
    // The length is tested first because the two magic bytes are then read by index; an empty body
    // ends here as notGzip.
    if (compressed.size() < 2 || static_cast<unsigned char>(compressed[0]) != 0x1f ||
        static_cast<unsigned char>(compressed[1]) != 0x8b)
        return InflateResult::notGzip;
    z_stream stream{};
    // 16 + window bits: a gzip header and trailer only, never raw zlib.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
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
        // Tested before the append, so the output never grows past the bound. With a bound of
        // 20000, a first full chunk of 16384 fits and a second would make 32768, which gives
        // tooLarge.
        if (static_cast<std::size_t>(inflated.size()) + produced > maximumInflated) {
            result = InflateResult::tooLarge;
            break;
        }
        inflated.append(chunk.data(), static_cast<qsizetype>(produced));
        if (status == Z_STREAM_END) {
            // A second member or bytes after the trailer: not what a
            // client of ours sends.
            result = stream.avail_in == 0 ? InflateResult::ok : InflateResult::corrupt;
            break;
        }
        if (produced == 0 && stream.avail_in == 0)
            break; // cut short
    }
    // Each way out of the loop is a break, so zlib's state is freed here for all of them.
    inflateEnd(&stream);
    if (result != InflateResult::ok)
        inflated.clear();
    return result;
}

} // namespace vk::portal
