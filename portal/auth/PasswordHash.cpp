// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/auth/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace vk::portal {

namespace {

// Makes and verifies the text records that passwords are stored as, and supplies the random,
// digest and HMAC helpers used around them. hashPassword draws a salt, derives the hash and
// formats both with the cost; verifyPassword parses such a record, derives again with the salt and
// cost found in it, and compares. A malformed record comes back as an empty optional or false,
// whereas a failing crypto library ends the process.
constexpr std::string_view scheme = "pbkdf2-sha256";
constexpr std::size_t saltBytes = 16;
constexpr std::size_t hashBytes = 32;

std::optional<std::string> fromHex(std::string_view hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string out(hex.size() / 2, '\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        unsigned value = 0;
        const char* first = hex.data() + 2 * i;
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
        // Both characters must be hex digits: "4g" and "0x" each stop after one character and are
        // refused. Upper-case digits are read too, though toHex writes lower case.
        if (error != std::errc() || end != first + 2)
            return std::nullopt;
        out[i] = static_cast<char>(value);
    }
    return out;
}

std::string derive(std::string_view password, std::string_view salt, int iterations)
{
    std::string out(hashBytes, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                                     reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                                     iterations, EVP_sha256(), static_cast<int>(out.size()),
                                     reinterpret_cast<unsigned char*>(out.data()));
    if (ok != 1)
        std::abort(); // only an allocation failure inside the library gets here
    return out;
}

} // namespace

std::string toHex(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // char may be signed, and a negative value would index outside digits. The byte 0xE9 gives
        // 14 and 9, so "e9".
        const auto byte = static_cast<unsigned char>(c);
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

std::string formatPasswordRecord(const PasswordRecord& record)
{
    return std::string(scheme) + "$" + std::to_string(record.iterations) + "$" + toHex(record.salt) + "$" +
        toHex(record.hash);
}

std::optional<PasswordRecord> parsePasswordRecord(std::string_view text)
{
    std::string_view parts[4];
    // Three dollar signs cut off scheme, cost and salt, and the remainder is the hash. A fourth
    // dollar would stay in the hash and fail as hex.
    for (int i = 0; i < 3; ++i) {
        const std::size_t dollar = text.find('$');
        if (dollar == std::string_view::npos)
            return std::nullopt;
        parts[i] = text.substr(0, dollar);
        text.remove_prefix(dollar + 1);
    }
    parts[3] = text;
    if (parts[0] != scheme)
        return std::nullopt;
    PasswordRecord record;
    const auto [end, error] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), record.iterations);
    // The upper limit also bounds how long a single stored record can keep verifyPassword busy.
    if (error != std::errc() || end != parts[1].data() + parts[1].size() ||
        record.iterations < minimumPasswordIterations || record.iterations > maximumPasswordIterations)
        return std::nullopt;
    auto salt = fromHex(parts[2]);
    auto hash = fromHex(parts[3]);
    // The salt may have any length but zero, while the hash must be the 32 bytes that derive()
    // produces.
    if (!salt || !hash || salt->empty() || hash->size() != hashBytes)
        return std::nullopt;
    record.salt = std::move(*salt);
    record.hash = std::move(*hash);
    return record;
}

std::string randomBytes(std::size_t count)
{
    std::string out(count, '\0');
    // A salt or token from a failed generator would be guessable: better no
    // server at all.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) {
        std::fputs("vindelkast-portal: the system's random generator failed\n", stderr);
        std::abort();
    }
    return out;
}

// The cost must lie within the minimum and maximum in the header: it is not checked here, and a
// record outside them is refused by parsePasswordRecord, so its password would never verify.
std::string hashPassword(std::string_view password, int iterations)
{
    PasswordRecord record;
    record.iterations = iterations;
    record.salt = randomBytes(saltBytes);
    record.hash = derive(password, record.salt, iterations);
    return formatPasswordRecord(record);
}

bool verifyPassword(std::string_view password, std::string_view text)
{
    const auto record = parsePasswordRecord(text);
    if (!record)
        return false;
    // The cost comes from the record, not from the current setting, which is what lets older
    // records verify.
    return constantTimeEqual(derive(password, record->salt, record->iterations), record->hash);
}

bool constantTimeEqual(std::string_view a, std::string_view b)
{
    // CRYPTO_memcmp reads the same number of bytes from both sides, so unequal lengths have to be
    // turned away first.
    if (a.size() != b.size())
        return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string sha256(std::string_view bytes)
{
    // The buffer has room for the library's largest digest; length says how much was filled, 32
    // bytes for SHA-256. The result is raw bytes, not hex.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out, &length, EVP_sha256(), nullptr) != 1)
        std::abort();
    return std::string(reinterpret_cast<const char*>(out), length);
}

std::string hmacSha256(std::string_view key, std::string_view message)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The message goes in with its length, so the NUL that PasswordChecker::digest puts inside it
    // is hashed like any other byte.
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(message.data()), message.size(), out, &length) == nullptr)
        std::abort();
    return std::string(reinterpret_cast<const char*>(out), length);
}

} // namespace vk::portal
