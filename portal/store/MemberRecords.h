// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the store keeps of a member, and the forms of their address and
// name that must be unique.

#include <QString>

#include <cstdint>

namespace vk::portal {

struct Member {
    std::int64_t id = 0;
    QString email;
    QString displayName;
    QString passwordHash;
    std::int64_t createdAt = 0; // milliseconds since 1970, UTC
};

// The forms that must be unique: an address without case, a name without
// case and with its blanks run together.
QString emailKey(const QString& email);
QString displayNameKey(const QString& name);

} // namespace vk::portal
