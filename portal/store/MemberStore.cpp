// SPDX-License-Identifier: GPL-3.0-or-later
// The store's members: who they are and their passwords.

#include "portal/store/Store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace vk::portal {

namespace {

Member memberFrom(const QSqlQuery& query)
{
    Member member;
    member.id = query.value(0).toLongLong();
    member.email = query.value(1).toString();
    member.displayName = query.value(2).toString();
    member.passwordHash = query.value(3).toString();
    member.createdAt = query.value(4).toLongLong();
    return member;
}

const QString memberColumns = QStringLiteral("id, email, display_name, password_hash, created_at");

} // namespace

QString emailKey(const QString& email) { return email.trimmed().toCaseFolded(); }

QString displayNameKey(const QString& name) { return name.simplified().toCaseFolded(); }

std::optional<Member> Store::memberByEmail(const QString& email)
{
    // Asked on every score post.
    QSqlQuery& query = kept(QStringLiteral("SELECT %1 FROM members WHERE email_key = ?").arg(memberColumns));
    query.addBindValue(emailKey(email));
    if (!executed(query)) {
        query.finish();
        return std::nullopt;
    }
    std::optional<Member> member;
    if (query.next())
        member = memberFrom(query);
    query.finish();
    return member;
}

std::optional<Member> Store::memberById(std::int64_t id)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT %1 FROM members WHERE id = ?").arg(memberColumns));
    query.addBindValue(static_cast<qlonglong>(id));
    if (!firstRowOf(query))
        return std::nullopt;
    return memberFrom(query);
}

Store::AddResult Store::addMember(const QString& email, const QString& displayName, const QString& passwordHash,
                                  std::int64_t now, std::int64_t* id)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO members (email, email_key, display_name, display_key, password_hash,"
                                 " created_at) VALUES (?, ?, ?, ?, ?, ?) RETURNING id"));
    query.addBindValue(email.trimmed());
    query.addBindValue(emailKey(email));
    query.addBindValue(displayName.simplified());
    query.addBindValue(displayNameKey(displayName));
    query.addBindValue(passwordHash);
    query.addBindValue(static_cast<qlonglong>(now));
    if (query.exec() && query.next()) {
        if (id != nullptr)
            *id = query.value(0).toLongLong();
        return AddResult::Added;
    }
    fail(query.lastError().text());
    query.finish();
    // Whichever unique key it was; another portal on the same database may
    // have taken it between our look and our insert.
    if (memberByEmail(email))
        return AddResult::EmailTaken;
    return displayNameTaken(displayName) ? AddResult::NameTaken : AddResult::Failed;
}

bool Store::displayNameTaken(const QString& displayName)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM members WHERE display_key = ?"));
    query.addBindValue(displayNameKey(displayName));
    return query.exec() && query.next();
}

bool Store::setPasswordHash(std::int64_t memberId, const QString& passwordHash)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE members SET password_hash = ? WHERE id = ?"));
    query.addBindValue(passwordHash);
    query.addBindValue(static_cast<qlonglong>(memberId));
    return executed(query) && query.numRowsAffected() == 1;
}

} // namespace vk::portal
