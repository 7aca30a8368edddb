// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/PortalOptions.h"

#include "portal/auth/PasswordHash.h"
#include "portal/http/TrustedProxies.h"

#include <charconv>
#include <string_view>

namespace vk::portal {

namespace {

// Turns the command line into a PortalOptions value and builds the help text from shared limits
// and defaults. parsePortalOptions walks the arguments from left to right, splits off an inline
// value, finds the option's branch and passes its text to a helper such as parseListenAddress,
// parseInt or isHttpUrl. A helper reports unreadable text by an empty optional or false; the
// branch turns that into a message in result.error and returns at once. Fields whose option is not
// given keep the defaults of the struct, and no state outlives a call.
std::optional<int> parseInt(std::string_view text, int lowest, int highest)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be one number in range. "12x" stops at the x, so end falls short;
    // "99999999999" overflows int and sets error; "+5" and " 5" are refused by from_chars itself,
    // while "-5" is read and then falls to the lower limit.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

bool isHttpUrl(const std::string& text)
{
    return (text.starts_with("http://") && text.size() > 7) || (text.starts_with("https://") && text.size() > 8);
}

} // namespace

// Splits the text into host and port by one of two routes, brackets or last colon, after which
// both leave just the port in rest. For "[::1]:8447" close is 4, the host is the 3 characters from
// index 1, and removing 6 characters leaves "8447".
std::optional<ListenAddress> parseListenAddress(const std::string& text)
{
    ListenAddress address;
    std::string_view rest = text;
    std::string_view host;
    if (rest.starts_with('[')) {
        const std::size_t close = rest.find(']');
        // The size test must come before rest[close + 1]: in "[::1]" the bracket is the last
        // character and there is nothing after it to read.
        if (close == std::string_view::npos || close + 1 >= rest.size() || rest[close + 1] != ':')
            return std::nullopt;
        host = rest.substr(1, close - 1);
        rest.remove_prefix(close + 2);
    } else {
        const std::size_t colon = rest.rfind(':');
        if (colon == std::string_view::npos)
            return std::nullopt;
        host = rest.substr(0, colon);
        // The split is at the last colon, so "::1:8447" gives the host "::1" and is refused here,
        // whereas ":8447" gives an empty host and passes.
        if (host.find(':') != std::string_view::npos)
            return std::nullopt; // an IPv6 address needs its brackets
        rest.remove_prefix(colon + 1);
    }
    // Port 0 is accepted. An empty port, as in "localhost:", is refused by parseInt.
    const auto port = parseInt(rest, 0, 65535);
    if (!port)
        return std::nullopt;
    // An empty host, from ":8447" or "[]:8447", becomes the IPv4 wildcard, so callers never see an
    // empty host in a result.
    address.host = host.empty() ? "0.0.0.0" : std::string(host);
    address.port = *port;
    return address;
}

std::string defaultPublicUrl(const std::string& listenHost, int port)
{
    // A wildcard address is one to listen on, not one a browser can be sent to, so it is replaced
    // by "localhost" just as the loopback addresses are.
    const bool local = listenHost == "127.0.0.1" || listenHost == "::1" || listenHost == "0.0.0.0" ||
        listenHost == "::" || listenHost == "localhost";
    std::string host = local ? "localhost" : listenHost;
    // A host with a colon is an IPv6 address and needs brackets in a URL, or its colons would run
    // into the port's.
    if (host.find(':') != std::string::npos)
        host = "[" + host + "]";
    return "http://" + host + (port == 80 ? "" : ":" + std::to_string(port));
}

// Stops at the first bad argument, with the options read so far still in the result, so a caller
// has to look at error before using them. When an option is repeated the later value wins, except
// for --trusted-proxy, which collects them.
PortalOptionsResult parsePortalOptions(const std::vector<std::string>& arguments)
{
    PortalOptionsResult result;
    PortalOptions& o = result.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        std::optional<std::string> inlineValue;
        if (argument.starts_with("--")) {
            const std::size_t equals = argument.find('=');
            if (equals != std::string::npos) {
                // The value has to be copied before the resize below cuts it off. The branches
                // then compare and report the bare option name.
                inlineValue = argument.substr(equals + 1);
                argument.resize(equals);
            }
        }
        // Fetches the option's value into out, or sets the error and returns false. An inline
        // value wins; otherwise the next argument is taken whatever it looks like, and advancing i
        // here keeps the loop from reading it again as an option.
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= arguments.size()) {
                result.error = argument + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (argument == "--help" || argument == "-h") {
            // Parsing goes on after --help and --version, so a bad argument later in the line
            // still yields an error.
            o.help = true;
        } else if (argument == "--version") {
            o.version = true;
        } else if (argument == "--listen") {
            if (!value(text))
                return result;
            const auto address = parseListenAddress(text);
            if (!address) {
                result.error = "--listen needs ADDRESS:PORT (127.0.0.1:8447, [::1]:8447, :8447), not \"" + text + "\"";
                return result;
            }
            o.listenHost = address->host;
            o.listenPort = address->port;
        } else if (argument == "--metrics-listen") {
            if (!value(text))
                return result;
            const auto address = parseListenAddress(text);
            if (!address) {
                result.error = "--metrics-listen needs ADDRESS:PORT (127.0.0.1:9447), not \"" + text + "\"";
                return result;
            }
            o.metricsHost = address->host;
            o.metricsPort = address->port;
        } else if (argument == "--database") {
            if (!value(o.database))
                return result;
            // "--database=" would otherwise pass for an option not given, since an empty database
            // means the default SQLite file.
            if (o.database.empty()) {
                result.error = "--database needs a file or a postgresql:// URL";
                return result;
            }
        } else if (argument == "--latest-version") {
            if (!value(text))
                return result;
            const auto number = parseInt(text, 1, 1000000);
            if (!number) {
                result.error = "--latest-version needs a whole number of at least 1, not \"" + text + "\"";
                return result;
            }
            o.latestVersion = *number;
        } else if (argument == "--public-url" || argument == "--download-url") {
            // Binds to the field itself, so value() writes straight into the options, and a
            // refused address is still there when the error is returned.
            std::string& target = argument == "--public-url" ? o.publicUrl : o.downloadUrl;
            if (!value(target))
                return result;
            if (!isHttpUrl(target)) {
                result.error = argument + " needs an http:// or https:// address, not \"" + target + "\"";
                return result;
            }
            while (argument == "--public-url" && target.ends_with('/'))
                target.pop_back();
        } else if (argument == "--mail-command") {
            if (!value(o.mailCommand))
                return result;
        } else if (argument == "--outbox") {
            if (!value(o.outbox))
                return result;
        } else if (argument == "--web-game") {
            if (!value(o.webGame))
                return result;
        } else if (argument == "--mail-from") {
            if (!value(o.mailFrom))
                return result;
        } else if (argument == "--password-iterations") {
            if (!value(text))
                return result;
            // These are the same limits that parsePasswordRecord enforces, so a hash made at any
            // cost accepted here can be read back.
            const auto number = parseInt(text, minimumPasswordIterations, maximumPasswordIterations);
            if (!number) {
                result.error = "--password-iterations needs a whole number from " +
                    std::to_string(minimumPasswordIterations) + " to " + std::to_string(maximumPasswordIterations) +
                    ", not \"" + text + "\"";
                return result;
            }
            o.passwordIterations = *number;
        } else if (argument == "--judge-threads" || argument == "--judge-queue" || argument == "--judge-ticks" ||
                   argument == "--judge-sweep-ms") {
            if (!value(text))
                return result;
            // The four judge options share one reading and one message; these flags choose the
            // limits and, further down, the field. Ticks are the case left when none is set, so a
            // new option in this branch needs its own flag in all three choices.
            const bool threads = argument == "--judge-threads";
            const bool queue = argument == "--judge-queue";
            const bool sweep = argument == "--judge-sweep-ms";
            const long long lowest = threads || queue ? 1
                : sweep                               ? minimumSweepMilliseconds
                                                      : static_cast<long long>(minimumReplayTicks);
            const long long highest = threads ? maximumJudgeThreads
                : queue                       ? maximumJudgeQueue
                : sweep                       ? maximumSweepMilliseconds
                                              : static_cast<long long>(maximumReplayTicks);
            // parseInt works in int, so the limits chosen above must fit in one, the tick limits
            // included, although replayTicks itself is 64 bits wide.
            const auto number = parseInt(text, static_cast<int>(lowest), static_cast<int>(highest));
            if (!number) {
                result.error = argument + " needs a whole number from " + std::to_string(lowest) + " to " +
                    std::to_string(highest) + ", not \"" + text + "\"";
                return result;
            }
            if (threads)
                o.judgeThreads = *number;
            else if (queue)
                o.judgeQueue = *number;
            else if (sweep)
                o.sweepMilliseconds = *number;
            else
                o.replayTicks = static_cast<std::uint64_t>(*number);
        } else if (argument == "--trusted-proxy") {
            if (!value(text))
                return result;
            // The parsed range is used just as a test and dropped; the text is what gets stored.
            if (!TrustedProxies::parseRange(QString::fromStdString(text))) {
                result.error = "--trusted-proxy needs an address or ADDRESS/BITS (10.0.0.5, 192.168.0.0/16, ::1), "
                               "not \"" +
                    text + "\"";
                return result;
            }
            o.trustedProxies.push_back(text);
        } else {
            // An inline value is already cut off here, so "--foo=bar" is reported as unknown
            // option "--foo".
            result.error = argument.starts_with("-") ? "unknown option \"" + argument + "\""
                                                     : "unexpected argument \"" + argument + "\"";
            return result;
        }
    }
    return result;
}

std::string portalUsage(const std::string& programName)
{
    return "Usage: " + programName +
        " [options]\n"
        "Serves the portal of 447 447  Vindelkast: the high-score table, member\n"
        "registration, password resets, and the form handler that the game posts\n"
        "its scores to.\n"
        "\n"
        "Options:\n"
        "  --listen ADDR:PORT        where to listen (default 127.0.0.1:8447; :8447 for\n"
        "                            every address, [::1]:8447 for IPv6)\n"
        "  --database FILE|URL       an SQLite file (default: portal.sqlite in\n"
        "                            ~/.local/share/vindelkast-portal), or\n"
        "                            postgresql://USER@HOST:PORT/NAME (the password\n"
        "                            best in PGPASSWORD or ~/.pgpass)\n"
        "  --latest-version N        the newest version of the game (default 1); the\n"
        "                            game offers a newer one to its players\n"
        "  --public-url URL          how players reach the portal, for links in mails\n"
        "                            (default http://localhost:PORT)\n"
        "  --download-url URL        where the newest version can be fetched\n"
        "  --mail-command COMMAND    a command that sends a whole message read from its\n"
        "                            input, such as \"/usr/sbin/sendmail -t\"; without\n"
        "                            one, mails are written to the outbox folder\n"
        "  --outbox FOLDER           where unsent mails go (default: outbox beside the\n"
        "                            SQLite file)\n"
        "  --mail-from ADDRESS       the sender of the portal's mails\n"
        "  --web-game FOLDER         the browser game served at /spela/ (default: the\n"
        "                            one the portal's package installs)\n"
        "  --password-iterations N   cost of new password hashes (default " +
        std::to_string(defaultPasswordIterations) +
        ")\n"
        "  --judge-threads N         threads that replay uploaded runs (default " +
        std::to_string(defaultJudgeThreads) + ", at most " + std::to_string(maximumJudgeThreads) +
        ")\n"
        "  --judge-queue N           replays waiting for a thread (default " +
        std::to_string(defaultJudgeQueue) +
        "); more\n"
        "                            wait in the store for a later sweep\n"
        "  --judge-ticks N           ticks one replay may run, 25 a second of play\n"
        "                            (default " +
        std::to_string(defaultReplayTicks) + ", " + std::to_string(minimumReplayTicks) + " to " +
        std::to_string(maximumReplayTicks) +
        ");\n"
        "                            a run that needs more stays unverified\n"
        "  --judge-sweep-ms N        how often to look in the database for runs nobody\n"
        "                            judges (default " +
        std::to_string(defaultSweepMilliseconds) +
        ")\n"
        "  --metrics-listen ADDR:PORT\n"
        "                            serve /metrics (Prometheus text format) and\n"
        "                            /healthz there, apart from the players' address\n"
        "  --trusted-proxy ADDR[/BITS]\n"
        "                            a reverse proxy in front of the portal (repeat for\n"
        "                            more): from it, the client is the rightmost\n"
        "                            address in X-Forwarded-For that is not a trusted\n"
        "                            proxy; from anyone else the header is ignored\n"
        "  --help                    show this text and exit\n"
        "  --version                 show the version and exit\n"
        "\n"
        "Point the game at the portal with its serverHost setting (host:port).\n";
}

} // namespace vk::portal
