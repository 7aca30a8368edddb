// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The browser game's files under /spela/: read once from their folder, each
// known by the hash of its content. The page names the others with their
// hash in the query, so those are cached for good; the page itself is
// checked again on every visit (by its hash, as an ETag).

#include "portal/server/Reply.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrlQuery>

#include <optional>

namespace vk::portal {

class WebGameFiles {
public:
    // The address the game is served under.
    static constexpr const char* prefix = "/spela/";
    // What the game's page may do beyond the portal's pages: run its own
    // scripts and compile its WebAssembly, and fetch from this portal.
    static constexpr const char* contentPolicy =
        "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self'; "
        "connect-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'";

    // Reads the folder's files; an empty or missing folder serves nothing.
    explicit WebGameFiles(const QString& folder);

    bool isEmpty() const { return files.isEmpty(); }
    // The reply for a path under the prefix; nothing for another path or a
    // file that is not there.
    std::optional<Reply> reply(const QString& path, const QUrlQuery& query, const QByteArray& ifNoneMatch) const;

private:
    struct File {
        QByteArray body;
        QByteArray contentType;
        QByteArray hash; // hex, the first 16 digits of SHA-256
    };
    QHash<QString, File> files;
};

} // namespace vk::portal
