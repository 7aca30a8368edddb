// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every post of the game to the portal shares, the score form's and a
// recorded game's alike: a connection of its own, the system's proxies or
// none, the game's user agent, no redirect (it would carry the login to
// wherever it points), and a body that goes once.

#include <QByteArray>
#include <QIODevice>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;

namespace vk {

// The name the portal has always known the game's requests by.
inline constexpr const char* portalUserAgent = "ZeraVode";

// A manager for one post: a kept connection the server has closed
// meanwhile would end the post without an answer.
std::unique_ptr<QNetworkAccessManager> portalPostManager(bool useSystemProxy);

QNetworkRequest portalPostRequest(const QUrl& address, const QByteArray& contentType, qint64 bodySize);

// The body as a device that cannot be rewound. The HTTP stack sends a
// request again, unasked, when its connection closed before the first byte
// of an answer; a body it cannot rewind ends the exchange instead, and what
// the server may already have stored goes once per post.
class OneShotBody final : public QIODevice {
public:
    OneShotBody(QByteArray bytes, QObject* parent);
    qint64 size() const override { return data.size(); }
    bool reset() override { return false; }
    bool seek(qint64 position) override { return position == pos() && QIODevice::seek(position); }

protected:
    qint64 readData(char* into, qint64 most) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data;
    qint64 sent = 0;
};

} // namespace vk
