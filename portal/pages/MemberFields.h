// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules for what a member types at registration. The game's login
// dialog takes at most 64 characters of user name and 16 of password, and
// sends them as they are: a member must be able to type both there.

#include <QString>

#include <optional>

namespace vk::portal {

inline constexpr int maximumEmailLength = 64;
inline constexpr int minimumPasswordLength = 8;
inline constexpr int maximumPasswordLength = 16;
inline constexpr int maximumDisplayNameLength = 32;

struct FieldProblem {
    QString swedish;
    QString english;
};

// An address of the form local@domain.tld in printable ASCII without blanks,
// at most 64 characters.
std::optional<FieldProblem> checkEmail(const QString& email);
// 1 to 32 characters after blanks are run together, no control characters.
std::optional<FieldProblem> checkDisplayName(const QString& name);
// 8 to 16 printable ASCII characters (the game sends bytes as typed, so
// letters outside ASCII could arrive in another encoding than they were
// registered in), and the repetition must match.
std::optional<FieldProblem> checkNewPassword(const QString& password, const QString& repeated);

} // namespace vk::portal
