// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/http/TrustedProxies.h"

namespace vk::portal {

QHostAddress withoutMappedPrefix(const QHostAddress& address)
{
    bool isV4 = false;
    // The flag tells whether the address has an IPv4 form; other IPv6 addresses come back
    // unchanged.
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}

std::optional<QPair<QHostAddress, int>> TrustedProxies::parseRange(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (!trimmed.contains(QLatin1Char('/'))) {
        const QHostAddress address(trimmed);
        if (address.isNull())
            return std::nullopt;
        const QHostAddress plain = withoutMappedPrefix(address);
        // A single address becomes a range with its full prefix length, chosen after unmapping, so
        // a mapped IPv4 address gets 32 and not 128.
        return QPair<QHostAddress, int>{plain, plain.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128};
    }
    const auto range = QHostAddress::parseSubnet(trimmed);
    if (range.first.isNull() || range.second < 0)
        return std::nullopt;
    return QPair<QHostAddress, int>{range.first, range.second};
}

bool TrustedProxies::contains(const QHostAddress& address) const
{
    // Unmapped first so that an IPv4 client seen through an IPv6 socket matches IPv4 ranges. With
    // no ranges nothing is trusted.
    const QHostAddress plain = withoutMappedPrefix(address);
    for (const auto& range : ranges)
        if (plain.isInSubnet(range))
            return true;
    return false;
}

QHostAddress TrustedProxies::clientOf(const QHostAddress& peer, const QByteArray& forwardedFor) const
{
    QHostAddress client = withoutMappedPrefix(peer);
    if (!contains(client))
        return client;
    const QList<QByteArray> entries = forwardedFor.split(',');
    // With proxies P and Q trusted, peer P and the header "X, C, Q", the walk passes Q and returns
    // C; X is never looked at.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        const QByteArray entry = it->trimmed();
        // A missing header splits into one empty entry, which is skipped, leaving the peer as the
        // client.
        if (entry.isEmpty())
            continue;
        const QHostAddress address(QString::fromLatin1(entry));
        // An entry that is no address ends the chain that can be believed:
        // the last proxy that wrote one stands for the client.
        if (address.isNull())
            return client;
        client = withoutMappedPrefix(address);
        if (!contains(client))
            return client;
    }
    // Reached when each entry read was itself trusted: the leftmost of them is the answer.
    return client;
}

} // namespace vk::portal
