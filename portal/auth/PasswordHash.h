// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Members' passwords are kept only as a salted PBKDF2-HMAC-SHA256 hash, in
// one text record that names its own cost, so that records made with an
// older iteration count still verify after the count is raised.

#include <optional>
#include <string>
#include <string_view>

namespace vk::portal {

// About a third of a second on a current server core: slow enough to make
// guessing from a stolen database expensive, quick enough for a login.
inline constexpr int defaultPasswordIterations = 600000;
// Records below this cost are refused: they would be no protection at all.
inline constexpr int minimumPasswordIterations = 1000;
inline constexpr int maximumPasswordIterations = 100000000;

struct PasswordRecord {
    int iterations = 0;
    std::string salt; // raw bytes
    std::string hash; // raw bytes
};

// "pbkdf2-sha256$ITERATIONS$SALT$HASH", salt and hash in lower-case hex.
std::string formatPasswordRecord(const PasswordRecord& record);
std::optional<PasswordRecord> parsePasswordRecord(std::string_view text);

// A new record with a fresh random salt from the system's generator.
std::string hashPassword(std::string_view password, int iterations = defaultPasswordIterations);

// False for a record that cannot be read, as for a wrong password. The hash
// is compared in constant time.
bool verifyPassword(std::string_view password, std::string_view record);

// Whether two byte strings are equal, in time that depends only on their
// lengths.
bool constantTimeEqual(std::string_view a, std::string_view b);

// Random bytes from the system's cryptographic generator.
std::string randomBytes(std::size_t count);
std::string toHex(std::string_view bytes);
std::string sha256(std::string_view bytes);
// HMAC-SHA256 of message under key.
std::string hmacSha256(std::string_view key, std::string_view message);

} // namespace vk::portal
