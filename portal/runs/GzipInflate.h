// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Inflates an uploaded gzip body, stopping as soon as what comes out would
// exceed a bound: a small body that inflates to gigabytes costs no more
// than the bound.

#include <QByteArray>

#include <cstddef>

namespace vk::portal {

enum class InflateResult { ok, notGzip, corrupt, tooLarge };

InflateResult inflateGzip(const QByteArray& compressed, std::size_t maximumInflated, QByteArray& inflated);

} // namespace vk::portal
