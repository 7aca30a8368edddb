// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole text as one gzip stream (RFC 1952), the body the portal's upload
// route reads. Qt's own compression writes zlib's framing, not gzip's.

#include <QByteArray>

namespace vk {

QByteArray gzipDeflated(const QByteArray& data);

} // namespace vk
