// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One score post to the portal over HTTP (or HTTPS), and its answer turned
// into a result code. The exchange runs on the thread's event loop: the
// caller's window keeps painting, and `done` comes once, on that thread.

#include "core/score/Reply.h"

#include "platform/qt/BoundedPost.h"
#include "platform/qt/PortalPost.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>

namespace vk {

class FormExchange final : public QObject {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{15000};
    static constexpr const char* userAgent = portalUserAgent;

    struct Options {
        // From the start of the request to the last byte of the reply.
        std::chrono::milliseconds timeout = defaultTimeout;
        // The system's proxy settings, or none (tests on loopback).
        bool useSystemProxy = true;
    };

    using Done = std::function<void(const ReplyOutcome&)>;

    explicit FormExchange(QObject* parent = nullptr);
    ~FormExchange() override;

    // Posts the url-encoded body to the address. A second post while one is
    // under way is refused (false) without a call of `done`.
    bool post(const QUrl& address, const QByteArray& body, Done done, Options options);
    bool post(const QUrl& address, const QByteArray& body, Done done)
    {
        return post(address, body, std::move(done), Options{});
    }
    bool isBusy() const { return exchange.isBusy(); }

private:
    BoundedPost exchange;
};

} // namespace vk
