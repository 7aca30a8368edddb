// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a gzip body inflates to, read as the portal reads it: nothing for a
// stream that is not gzip, is damaged or does not end.

#include "platform/gzip/GzipStream.h"

#include <QByteArray>

#include <cstddef>
#include <optional>

namespace vk::testing {

inline std::optional<QByteArray> gunzip(const QByteArray& body)
{
    // Far more than any recording a test sends.
    constexpr std::size_t bound = std::size_t{64} << 20;
    QByteArray text;
    if (inflateGzip(body, bound, text) != InflateResult::ok)
        return std::nullopt;
    return text;
}

} // namespace vk::testing
