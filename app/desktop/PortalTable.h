// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The portal's table of best games as its JSON route gives it, read
// strictly: a reply that is not exactly that table is refused whole, so
// that nothing half-read reaches the window.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vk {

struct PortalRow {
    // Plain text, its control characters made spaces.
    std::string name;
    std::int32_t score = 0;
    // Milliseconds.
    std::int32_t gameTime = 0;
    // The verified run behind the score; nothing for an unverified one.
    std::optional<std::int64_t> run;
};

// Ten rows are well under a kilobyte; the server gives a hundred at most.
inline constexpr std::size_t maxPortalTableBytes = 64 * 1024;
inline constexpr std::size_t maxPortalRows = 100;
inline constexpr std::size_t maxPortalNameLength = 64;

// The rows, or nothing with `error` saying what was wrong.
std::optional<std::vector<PortalRow>> parsePortalTable(const QByteArray& body, std::string& error);

// The rows as the portal tab shows them: place, score, time (m:ss), name,
// and the verified mark.
std::vector<std::vector<std::string>> portalTableRows(const std::vector<PortalRow>& rows);

} // namespace vk
