// SPDX-License-Identifier: GPL-3.0-or-later
// The store's pending password resets.

#include "portal/store/Store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace vk::portal {

bool Store::addPasswordReset(const QString& tokenHash, std::int64_t memberId, std::int64_t expiresAt)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO password_resets (token_hash, member_id, expires_at) VALUES (?, ?, ?)"));
    query.addBindValue(tokenHash);
    query.addBindValue(static_cast<qlonglong>(memberId));
    query.addBindValue(static_cast<qlonglong>(expiresAt));
    return executed(query);
}

bool Store::passwordResetValid(const QString& tokenHash, std::int64_t now)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM password_resets WHERE token_hash = ? AND expires_at > ?"));
    query.addBindValue(tokenHash);
    query.addBindValue(static_cast<qlonglong>(now));
    return query.exec() && query.next();
}

std::optional<std::int64_t> Store::resetPassword(const QString& tokenHash, const QString& passwordHash,
                                                 std::int64_t now)
{
    if (!db.transaction()) {
        fail(db.lastError().text());
        return std::nullopt;
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT member_id FROM password_resets WHERE token_hash = ? AND expires_at > ?"));
    query.addBindValue(tokenHash);
    query.addBindValue(static_cast<qlonglong>(now));
    if (!query.exec() || !query.next()) {
        db.rollback();
        return std::nullopt;
    }
    const std::int64_t memberId = query.value(0).toLongLong();
    query.finish();
    QSqlQuery used(db);
    used.prepare(QStringLiteral("DELETE FROM password_resets WHERE member_id = ? OR expires_at <= ?"));
    used.addBindValue(static_cast<qlonglong>(memberId));
    used.addBindValue(static_cast<qlonglong>(now));
    QSqlQuery set(db);
    set.prepare(QStringLiteral("UPDATE members SET password_hash = ? WHERE id = ?"));
    set.addBindValue(passwordHash);
    set.addBindValue(static_cast<qlonglong>(memberId));
    // The token's removal and the new password are committed together, so
    // that two requests with one token cannot both set a password.
    if (!used.exec() || used.numRowsAffected() < 1 || !set.exec() || !db.commit()) {
        fail(used.lastError().isValid()      ? used.lastError().text()
                 : set.lastError().isValid() ? set.lastError().text()
                                             : db.lastError().text());
        db.rollback();
        return std::nullopt;
    }
    return memberId;
}

} // namespace vk::portal
