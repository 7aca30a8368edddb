// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/WebPages.h"

#include "core/score/FormEncoding.h"

#include "app/shell/SettingsStore.h"

#include <QUrl>

#include <charconv>

namespace vk {

namespace {
// Turns the stored server setting into a checked ServerAddress and builds full page addresses from
// it. readWebSettings starts from the defaults and replaces each one only when its stored text
// passes its check. portalAddress and scorePostAddress then put a path behind the server's origin.
// parseServerHost and ServerAddress::text mirror each other: an address that was parsed, written
// out and parsed again is the same address.
constexpr std::uint16_t httpPort = 80;
constexpr std::uint16_t httpsPort = 443;
constexpr std::string_view securePrefix = "https://";
} // namespace

std::string ServerAddress::text() const
{
    const std::uint16_t schemePort = secure ? httpsPort : httpPort;
    const std::string hostAndPort = port == schemePort ? host : host + ":" + std::to_string(port);
    return secure ? std::string(securePrefix) + hostAndPort : hostAndPort;
}

// For a secure server text() already begins with the scheme, so only the plain one needs it added.
std::string ServerAddress::origin() const { return secure ? text() : "http://" + text(); }

std::optional<ServerAddress> parseServerHost(const std::string& setting)
{
    ServerAddress address;
    std::string text = setting;
    if (text.starts_with(securePrefix)) {
        address.secure = true;
        // Set before the port is looked for, so that a port given in the text still replaces it.
        address.port = httpsPort;
        text.erase(0, securePrefix.size());
    }
    const auto colon = text.find(':');
    address.host = text.substr(0, colon);
    if (address.host.empty() || address.host.front() == '.' || address.host.front() == '-')
        return std::nullopt;
    for (const char c : address.host) {
        const bool allowed =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!allowed)
            return std::nullopt;
    }
    if (colon != std::string::npos) {
        const std::string port = text.substr(colon + 1);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The value is parsed into an unsigned, wider than the port, so 70000 is seen as too large
        // instead of wrapping to 4464 in the cast below. "host:", "host:0" and "host:80a" are
        // refused here as well.
        if (port.empty() || error != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535)
            return std::nullopt;
        address.port = static_cast<std::uint16_t>(value);
    }
    return address;
}

std::string portalAddress(const ServerAddress& server, const std::string& path, const QueryItems& query)
{
    std::string address = server.origin() + path;
    char separator = '?';
    for (const auto& [name, value] : query) {
        address += separator;
        address += name;
        address += '=';
        // Only the value is encoded, so "x&y" becomes "x%26y" and cannot start another item. Path
        // and names are added as they are and must already be fit for an address.
        address += QUrl::toPercentEncoding(QString::fromStdString(value)).toStdString();
        separator = '&';
    }
    return address;
}

std::string scorePostAddress(const ServerAddress& server) { return server.origin() + std::string(scorePostPath); }

WebSettings readWebSettings(const SettingsStore& settings)
{
    WebSettings web;
    // Dereferenced without a check, so defaultServerHost must remain a text that parseServerHost
    // accepts.
    web.server = *parseServerHost(defaultServerHost);
    if (const auto host = settings.readString(serverHostSetting))
        if (const auto parsed = parseServerHost(*host))
            web.server = *parsed;
    web.sponsorPage = defaultSponsorPage;
    if (const auto page = settings.readString(sponsorPageSetting)) {
        const QUrl url(QString::fromStdString(*page), QUrl::StrictMode);
        // The host is required as well as the scheme. A setting such as "localhost:8447/" has no
        // http scheme, because the part before the colon is taken for one, and the default page
        // stays.
        if (url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty())
            web.sponsorPage = url.toString(QUrl::FullyEncoded).toStdString();
    }
    return web;
}

} // namespace vk
