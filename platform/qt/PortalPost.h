// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every exchange of the game with the portal shares, the score form's
// post, a recorded game's and the table's fetch alike: the system's proxies
// or none, the game's user agent, no redirect (it would carry the login to
// wherever it points), and for a post a connection of its own and a body
// that goes once.

#include <QByteArray>
#include <QIODevice>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace vk {

// The name the portal has always known the game's requests by.
inline constexpr const char* portalUserAgent = "ZeraVode";

// A manager with the system's proxies or none. A post takes one of its own:
// a kept connection the server has closed meanwhile would end the post
// without an answer.
std::unique_ptr<QNetworkAccessManager> portalManager(bool useSystemProxy);

// A request to the portal: its user agent, no redirect, no HTTP/2.
QNetworkRequest portalRequest(const QUrl& address);
QNetworkRequest portalPostRequest(const QUrl& address, const QByteArray& contentType, qint64 bodySize);

// Posts `body` once over a connection of its own: `manager` is replaced by
// a fresh one (the old one goes once its replies are done).
QNetworkReply* postOnce(std::unique_ptr<QNetworkAccessManager>& manager, bool useSystemProxy,
                        const QNetworkRequest& request, const QByteArray& body);

// Ends an exchange early or late: `listener` hears no more of the reply,
// which is aborted if still running and deleted once its signals are done.
void dropReply(QPointer<QNetworkReply>& reply, QObject* listener);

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
