// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/PortalPost.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>

#include <algorithm>
#include <cstring>
#include <utility>

namespace vk {

namespace {

// The proxy the system's settings name for each request (none where they
// name none), asked afresh every time as the settings may change.
class SystemProxies final : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override { return systemProxyForQuery(query); }
};

} // namespace

// The manager takes ownership of the factory given to setProxyFactory, so the bare `new` needs no
// matching delete.
std::unique_ptr<QNetworkAccessManager> portalManager(bool useSystemProxy)
{
    auto manager = std::make_unique<QNetworkAccessManager>();
    if (useSystemProxy)
        manager->setProxyFactory(new SystemProxies);
    else
        manager->setProxy(QNetworkProxy::NoProxy);
    return manager;
}

QNetworkRequest portalRequest(const QUrl& address)
{
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(portalUserAgent));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    return request;
}

// bodySize has to be the exact length of the body posted with this request, as it goes out as the
// Content-Length before any of the body is read.
QNetworkRequest portalPostRequest(const QUrl& address, const QByteArray& contentType, qint64 bodySize)
{
    QNetworkRequest request = portalRequest(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    // Unbuffered, so the stack reads the body from the device that cannot
    // be rewound; it needs the length for that.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, bodySize);
    return request;
}

QNetworkReply* postOnce(std::unique_ptr<QNetworkAccessManager>& manager, bool useSystemProxy,
                        const QNetworkRequest& request, const QByteArray& body)
{
    // Replies are children of their manager, so deleting it on the spot could destroy a reply
    // whose signal is still being delivered; deleteLater waits for the event loop.
    if (manager)
        manager.release()->deleteLater();
    manager = portalManager(useSystemProxy);
    auto* device = new OneShotBody(body, nullptr);
    QNetworkReply* reply = manager->post(request, device);
    // post() reads from the device while the exchange runs and does not take it over. As a child
    // of the reply it lives exactly as long as it may be read.
    device->setParent(reply);
    return reply;
}

void dropReply(QPointer<QNetworkReply>& reply, QObject* listener)
{
    if (!reply)
        return;
    // The listener is cut off before abort(), which emits finished() at once and would otherwise
    // call back into the object that is dropping the reply.
    QObject::disconnect(reply, nullptr, listener, nullptr);
    if (reply->isRunning())
        reply->abort();
    reply->deleteLater();
    reply = nullptr;
}

OneShotBody::OneShotBody(QByteArray bytes, QObject* parent) : QIODevice(parent), data(std::move(bytes))
{
    open(QIODevice::ReadOnly);
}

qint64 OneShotBody::readData(char* into, qint64 most)
{
    // Bounded by what is left: with 10 bytes held and 8 sent, a request for 4 gets 2, and the next
    // one gets 0.
    const qint64 count = std::min(most, static_cast<qint64>(data.size()) - sent);
    std::memcpy(into, data.constData() + sent, static_cast<std::size_t>(count));
    sent += count;
    return count;
}

} // namespace vk
