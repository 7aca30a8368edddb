// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One GET from the portal's JSON routes, under the rules the score form
// keeps: the system's proxy (or none), no redirect followed, a time limit,
// and a bound on what is read. It runs on the thread's event loop, so the
// window keeps answering; `done` comes once, on that thread.

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QNetworkAccessManager;
class QTimer;

namespace vk {

class PortalFetch final : public QObject {
public:
    struct Options {
        std::chrono::milliseconds timeout{15000};
        // The system's proxy settings, or none (tests on loopback).
        bool useSystemProxy = true;
    };
    // The body of a 200 answer, or nothing with a message for the player.
    using Done = std::function<void(std::optional<QByteArray> body, const std::string& error)>;

    explicit PortalFetch(Options options, QObject* parent = nullptr);
    ~PortalFetch() override;

    // A new fetch ends the one under way without its `done`.
    void get(const QUrl& address, std::size_t maximumBytes, Done done);
    bool isBusy() const { return reply != nullptr; }

private:
    void readAvailable();
    void finish();
    void complete(std::optional<QByteArray> body, const std::string& error);
    void drop();

    Options options;
    std::unique_ptr<QNetworkAccessManager> manager;
    QPointer<QNetworkReply> reply;
    QTimer* timer = nullptr;
    QByteArray received;
    std::size_t limit = 0;
    Done whenDone;
};

// The messages the player may see.
namespace fetchMessage {
inline constexpr const char* unreachable = "Kunde inte nå servern/Could not reach the server";
inline constexpr const char* timedOut = "Servern svarade inte i tid/The server did not answer in time";
inline constexpr const char* tooLarge = "Serverns svar var för stort/The server's answer was too large";
inline constexpr const char* notFound = "Servern har det inte/The server does not have it";
inline constexpr const char* brokenOff = "Förbindelsen bröts/The connection was broken off";
inline constexpr const char* nonsense = "Servern svarade obegripligt/The server's answer made no sense";
} // namespace fetchMessage

} // namespace vk
