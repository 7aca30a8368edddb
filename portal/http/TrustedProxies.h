// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reverse proxies the operator names: only a request that comes from one
// of them has its client taken from X-Forwarded-For. Anyone else can write
// that header, so from anyone else it is ignored.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace vk::portal {

class TrustedProxies {
public:
    // "ADDR" or "ADDR/BITS", IPv4 or IPv6; nothing when it cannot be read.
    static std::optional<QPair<QHostAddress, int>> parseRange(const QString& text);

    void add(const QPair<QHostAddress, int>& range) { ranges.append(range); }
    bool isEmpty() const { return ranges.isEmpty(); }
    bool contains(const QHostAddress& address) const;

    // The client behind the peer: the peer itself unless it is trusted;
    // then, walking X-Forwarded-For from the right, the first entry that is
    // not trusted. Each trusted proxy appends the address it saw, so only
    // that entry is vouched for; those left of it are the client's own say.
    QHostAddress clientOf(const QHostAddress& peer, const QByteArray& forwardedFor) const;

private:
    QList<QPair<QHostAddress, int>> ranges;
};

// An IPv4 client of a dual-stack socket as a plain IPv4 address.
QHostAddress withoutMappedPrefix(const QHostAddress& address);

} // namespace vk::portal
