// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// gzip streams (RFC 1952) in memory: the form a recorded game travels in
// from the game to the portal and back to a player who watches it. Qt's
// own compression writes zlib's framing, not gzip's, and reads no gzip.

#include <QByteArray>

#include <cstddef>

namespace vk {

// The whole of `data` as one gzip stream; empty only if zlib fails.
QByteArray gzipDeflated(const QByteArray& data);

// Starts as a gzip stream does (its two magic bytes).
bool looksGzipped(const QByteArray& body);

enum class InflateResult { ok, notGzip, corrupt, tooLarge };

// Inflates one whole gzip stream into `inflated`, stopping as soon as what
// comes out would exceed `maximumInflated`: a small body that inflates to
// gigabytes costs no more than the bound. A stream cut short, damaged, or
// followed by anything is corrupt. `inflated` is empty unless ok.
InflateResult inflateGzip(const QByteArray& compressed, std::size_t maximumInflated, QByteArray& inflated);

} // namespace vk
