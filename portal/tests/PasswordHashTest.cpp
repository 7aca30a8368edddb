// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/auth/PasswordHash.h"

#include <gtest/gtest.h>

namespace vk::portal {
namespace {

std::string fromHex(const std::string& hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

TEST(PasswordHash, KnownPbkdf2Sha256VectorVerifies)
{
    // PBKDF2-HMAC-SHA256("password", "salt", 4096 iterations, 32 bytes).
    PasswordRecord record;
    record.iterations = 4096;
    record.salt = "salt";
    record.hash = fromHex("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    const std::string text = formatPasswordRecord(record);
    EXPECT_EQ(text, "pbkdf2-sha256$4096$73616c74$c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    EXPECT_TRUE(verifyPassword("password", text));
    EXPECT_FALSE(verifyPassword("Password", text));
    EXPECT_FALSE(verifyPassword("password ", text));
}

TEST(PasswordHash, NewRecordsAreSaltedAndNameTheirCost)
{
    const std::string first = hashPassword("hemligt1", 1000);
    const std::string second = hashPassword("hemligt1", 1000);
    EXPECT_NE(first, second) << "a fresh salt each time";
    const auto record = parsePasswordRecord(first);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->iterations, 1000);
    EXPECT_EQ(record->salt.size(), 16u);
    EXPECT_TRUE(verifyPassword("hemligt1", first));
    EXPECT_TRUE(verifyPassword("hemligt1", second));
    EXPECT_FALSE(verifyPassword("hemligt2", first));
    EXPECT_EQ(first.find("hemligt1"), std::string::npos);
}

TEST(PasswordHash, UnreadableRecordsNeverVerify)
{
    const std::string good = hashPassword("x", 1000);
    for (const std::string& bad :
         {std::string(), std::string("x"), std::string("md5$1000$00$00"), good.substr(0, good.size() - 2),
          std::string("pbkdf2-sha256$999$00$") + std::string(64, '0'),      // below the least cost
          std::string("pbkdf2-sha256$1000$$") + std::string(64, '0'),       // no salt
          std::string("pbkdf2-sha256$1000$0g$") + std::string(64, '0'),     // not hex
          std::string("pbkdf2-sha256$+1000$00$") + std::string(64, '0')}) { // not a plain number
        EXPECT_FALSE(parsePasswordRecord(bad)) << bad;
        EXPECT_FALSE(verifyPassword("x", bad)) << bad;
    }
}

TEST(PasswordHash, ConstantTimeEqualCompares)
{
    EXPECT_TRUE(constantTimeEqual("", ""));
    EXPECT_TRUE(constantTimeEqual(std::string("a\0b", 3), std::string("a\0b", 3)));
    EXPECT_FALSE(constantTimeEqual(std::string("a\0b", 3), std::string("a\0c", 3)));
    EXPECT_FALSE(constantTimeEqual("abc", "ab"));
}

} // namespace
} // namespace vk::portal
