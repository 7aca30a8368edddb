// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/score/Reply.h"

#include "core/score/FormEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace vk {
namespace {

// Checks how interpretReply turns a server's text into a result code, a second number and a
// message, and how failedExchange makes the same kind of outcome without a reply. The code must
// come first after any white space, and the second number must begin the line after it or it
// counts as 0. The message is the trimmed reply, numbers included.
TEST(InterpretReply, TheReplyTable)
{
    // In the reply with three lines, the code is 0, OK is passed over, 2 is read from the next
    // line, and the message loses only the final line feed. A second number too large for 32 bits
    // becomes 0 and leaves the code valid.
    const struct {
        const char* name;
        std::string reply;
        std::int32_t resultCode;
        std::int32_t replyNumber;
        std::string message;
    } cases[] = {
        {"zero alone", "0", 0, 0, "0"},
        {"one alone", "1", 1, 0, "1"},
        {"blanks, 2, CR LF", "  2\r\n", 2, 0, "2"},
        {"no line feed", "3 wrong password", 3, 0, "3 wrong password"},
        {"second number", "0\n3", 0, 3, "0\n3"},
        {"second number after CR LF", "0 OK\r\n2\r\nmore text\n", 0, 2, "0 OK\r\n2\r\nmore text"},
        {"white space before the second number", "0\n \t7", 0, 7, "0\n \t7"},
        {"no number on the second line", "0\nnews", 0, 0, "0\nnews"},
        {"negative code", "-1\n1", -1, 1, "-1\n1"},
        {"plus sign", "+2", 2, 0, "+2"},
        {"text after the code", "12abc", 12, 0, "12abc"},
        {"tabs and line feeds around", "\t\n 0 \n\t", 0, 0, "0"},
        {"second number too large", "0\n99999999999", 0, 0, "0\n99999999999"},
    };
    for (const auto& c : cases) {
        const ReplyOutcome outcome = interpretReply(c.reply);
        EXPECT_EQ(outcome.resultCode, c.resultCode) << c.name;
        EXPECT_EQ(outcome.replyNumber, c.replyNumber) << c.name;
        EXPECT_EQ(outcome.message, c.message) << c.name;
    }
}

TEST(InterpretReply, AReplyThatDoesNotBeginWithANumberRegistersNothing)
{
    // An error page or an empty answer must not count as registered (and
    // reset the player's best score).
    for (const char* reply : {"", "   \r\n\t", "<html>500</html>", "-", "+", "--5", " x0", "OK 0", "99999999999"}) {
        const ReplyOutcome outcome = interpretReply(reply);
        // 99999999999 is all digits but does not fit in 32 bits; as a first number that makes the
        // whole reply unreadable.
        EXPECT_EQ(outcome.resultCode, resultUnreadableReply) << '"' << reply << '"';
        EXPECT_EQ(outcome.replyNumber, replyNumberCurrent) << reply;
        EXPECT_FALSE(outcome.message.empty()) << reply;
    }
}

TEST(InterpretReply, OnlyTheFirstBytesCount)
{
    // A second line beyond the bytes that are read does not count.
    std::string reply = "0" + std::string(maxReplyBytes - 1, ' ') + "\n5";
    // The 0 and its blanks fill maxReplyBytes exactly, so the line feed and the 5 fall just
    // outside.
    EXPECT_EQ(interpretReply(reply).replyNumber, 0);
    // Nor does a number that begins after them.
    reply = std::string(maxReplyBytes, ' ') + "0";
    EXPECT_EQ(interpretReply(reply).resultCode, resultUnreadableReply);
}

TEST(InterpretReply, TheMessageKeepsTheFirst255Bytes)
{
    const std::string reply = "4 " + std::string(400, 'x');
    const ReplyOutcome outcome = interpretReply(reply);
    EXPECT_EQ(outcome.resultCode, 4);
    // The code and its blank count towards the limit, so they take the place of two letters.
    EXPECT_EQ(outcome.message, reply.substr(0, maxReplyMessageBytes));
}

TEST(FailedExchange, KeepsTheCodeAndTheTextAndSaysNothingOfVersions)
{
    const ReplyOutcome outcome = failedExchange(resultTimedOut, std::string(300, 'y'));
    EXPECT_EQ(outcome.resultCode, resultTimedOut);
    EXPECT_EQ(outcome.replyNumber, replyNumberCurrent);
    EXPECT_EQ(outcome.message, std::string(maxReplyMessageBytes, 'y'));
}

} // namespace
} // namespace vk
