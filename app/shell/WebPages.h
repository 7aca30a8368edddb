// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The addresses of the portal's pages and the sponsor's page, and the seam
// that hands an address to the user's browser.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vk {

class SettingsStore;

// The portal's web server: a host name, and a port after a colon; reached
// over TLS when the setting begins with "https://".
struct ServerAddress {
    std::string host;
    std::uint16_t port = 80;
    bool secure = false;

    // As the setting writes it: "host", or "host:port" for a port other than
    // the scheme's own, after "https://" for a secure server.
    std::string text() const;
    // The scheme, "://", host and port: where every address on it begins.
    std::string origin() const;
    friend bool operator==(const ServerAddress&, const ServerAddress&) = default;
};

inline constexpr const char* serverHostSetting = "serverHost";
inline constexpr const char* sponsorPageSetting = "sponsorPage";
inline constexpr const char* defaultServerHost = "localhost:8447";
inline constexpr const char* defaultSponsorPage = "http://localhost:8447/447447/";

// Nothing for text that is not a host name (letters, digits, dots and
// dashes) with an optional port from 1 to 65535, after an optional
// "https://" (port 443 unless given).
std::optional<ServerAddress> parseServerHost(const std::string& text);

// The server's origin + path, with the query's values percent-encoded: a user
// name in an address can change nothing but its own value.
using QueryItems = std::vector<std::pair<std::string, std::string>>;
std::string portalAddress(const ServerAddress& server, const std::string& path, const QueryItems& query = {});

// Where the game posts its scores.
std::string scorePostAddress(const ServerAddress& server);

// The two address settings, with our defaults where they are missing or
// unusable (the sponsor's page must be an http or https address).
struct WebSettings {
    ServerAddress server;
    std::string sponsorPage;
};
WebSettings readWebSettings(const SettingsStore& settings);

class PageOpener {
public:
    virtual ~PageOpener() = default;
    // Hands the page to the user's browser without waiting for it.
    virtual void open(const std::string& address) = 0;
    // An address that could not be handed to a browser since the last call,
    // oldest first; nothing when every one went through (or is still going).
    virtual std::optional<std::string> takeFailedAddress() = 0;
};

} // namespace vk
