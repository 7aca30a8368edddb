// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/http/RequestFraming.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace vk::portal {
namespace {

using Verdict = RequestFraming::Verdict;

TEST(RequestFraming, FramesPipelinedRequestsFedByteByByte)
{
    RequestFraming framing;
    const std::string bytes = "GET / HTTP/1.1\r\nHost: a\r\n\r\n"
                              "POST /r0003.asp HTTP/1.1\r\nContent-Length: 5\r\n\r\nf1=AB"
                              "\r\nGET /dll/ HTTP/1.1\r\n\r\n";
    // Fed singly, the bytes put a call boundary inside each CRLF, between header and body and
    // between requests. Fine is also the answer while a request is incomplete.
    for (const char c : bytes)
        ASSERT_EQ(framing.feed(std::string_view(&c, 1)), Verdict::Fine);
    // The CRLF after the five body bytes "f1=AB" is a stray blank line before the next request. It
    // must be skipped: counted as a request of its own it would make four, or give a malformed
    // one.
    EXPECT_EQ(framing.requestsFramed(), 3);
    EXPECT_EQ(framing.target(), "/dll/");
}

TEST(RequestFraming, SaysWhichRequestsWantTheConnectionClosed)
{
    RequestFraming framing;
    const std::string bytes = "GET / HTTP/1.1\r\n\r\n"
                              "GET / HTTP/1.1\r\nConnection: Keep-Alive, Close\r\n\r\n"
                              "GET / HTTP/1.0\r\n\r\n"
                              "GET / HTTP/1.0\r\nconnection: keep-alive\r\n\r\n"
                              "POST / HTTP/1.1\r\nConnection: close\r\nContent-Length: 2\r\n\r\nab";
    ASSERT_EQ(framing.feed(bytes), Verdict::Fine);
    // Each call takes one answer, oldest request first. HTTP/1.1 stays open unless Close is among
    // the listed tokens, in whatever case; HTTP/1.0 closes unless it asks for keep-alive.
    for (const bool expected : {false, true, true, false, true})
        EXPECT_EQ(framing.takeCloseWanted(), expected);
    EXPECT_FALSE(framing.takeCloseWanted()) << "none left";
    EXPECT_FALSE(framing.midRequest());
    framing.feed("GET / HT");
    EXPECT_TRUE(framing.midRequest());
    // The first piece broke off inside the version, so the request line has to be joined across
    // two feeds.
    framing.feed("TP/1.1\r\nContent-Length: 3\r\n\r\nab");
    EXPECT_TRUE(framing.midRequest()) << "a byte of the body is still to come";
    framing.feed("c");
    EXPECT_FALSE(framing.midRequest());
}

// A bare blank line before a CRLF one ended the header only when the bytes
// came one at a time; read whole, the two requests were framed as one.
TEST(RequestFraming, WhereAHeaderEndsDoesNotDependOnHowTheBytesArrive)
{
    const std::string bytes = "GET / HTTP/1.1\nHost: a\n\n"
                              "POST /r0003.asp HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc";
    // The whole text at once, single bytes, and sevens, which cut lines at uneven places. The last
    // piece may be shorter, since substr stops at the end.
    for (const std::size_t piece : {bytes.size(), std::size_t{1}, std::size_t{7}}) {
        RequestFraming framing;
        Verdict verdict = Verdict::Fine;
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            verdict = framing.feed(std::string_view(bytes).substr(at, piece));
        // Looking at the last verdict is enough, because a refusal is repeated by later feeds.
        EXPECT_EQ(verdict, Verdict::Fine) << "reads of " << piece;
        EXPECT_EQ(framing.requestsFramed(), 2) << "reads of " << piece;
        EXPECT_EQ(framing.target(), "/r0003.asp") << "reads of " << piece;
    }
}

TEST(RequestFraming, BodyAtTheLimitPassesAndOneByteMoreIsRefusedBeforeItArrives)
{
    FramingLimits limits;
    limits.maximumBodyBytes = 100;
    RequestFraming atLimit(limits);
    EXPECT_EQ(atLimit.feed("POST /r0003.asp HTTP/1.1\r\nContent-Length: 100\r\n\r\n"), Verdict::Fine);
    EXPECT_EQ(atLimit.feed(std::string(100, 'x')), Verdict::Fine);
    EXPECT_EQ(atLimit.requestsFramed(), 1);

    RequestFraming over(limits);
    // The header alone decides: 101 is declared, 100 is allowed, and no body byte has been sent.
    // The field name in lower case has to be recognised too.
    EXPECT_EQ(over.feed("POST /r0003.asp HTTP/1.1\r\ncontent-length: 101\r\n\r\n"), Verdict::BodyTooLarge);
    EXPECT_EQ(over.target(), "/r0003.asp");
    // The verdict sticks whatever comes after.
    EXPECT_EQ(over.feed("GET / HTTP/1.1\r\n\r\n"), Verdict::BodyTooLarge);
}

TEST(RequestFraming, OnlyTheUploadRouteTakesALargerBody)
{
    FramingLimits limits;
    limits.maximumBodyBytes = 100;
    limits.maximumUploadBodyBytes = 1000;
    struct Case {
        const char* target;
        int length;
        Verdict verdict;
    };
    // The larger limit goes by the whole path without its query: parameters after it do no harm, a
    // longer name such as runsx does not match, and the route's path inside another target's query
    // does not count.
    const Case cases[] = {
        {"/api/v1/runs", 1000, Verdict::Fine},
        {"/api/v1/runs?score=5&gametime=9", 1000, Verdict::Fine},
        {"/api/v1/runs", 1001, Verdict::BodyTooLarge},
        {"/api/v1/runsx", 101, Verdict::BodyTooLarge},
        {"/r0003.asp?/api/v1/runs", 101, Verdict::BodyTooLarge},
    };
    for (const Case& c : cases) {
        RequestFraming framing(limits);
        // No body follows, so the verdict rests on the declared length.
        EXPECT_EQ(framing.feed("POST " + std::string(c.target) +
                               " HTTP/1.1\r\nContent-Length: " + std::to_string(c.length) + "\r\n\r\n"),
                  c.verdict)
            << c.target << " " << c.length;
    }
}

TEST(RequestFraming, HeaderWithoutEndIsRefusedOnceOverTheLimit)
{
    FramingLimits limits;
    limits.maximumHeaderBytes = 64;
    RequestFraming framing(limits);
    EXPECT_EQ(framing.feed("GET / HTTP/1.1\r\n"), Verdict::Fine);
    Verdict verdict = Verdict::Fine;
    for (int i = 0; i < 10 && verdict == Verdict::Fine; ++i)
        verdict = framing.feed("X-Filler: aaaaaaaa\r\n");
    EXPECT_EQ(verdict, Verdict::HeaderTooLarge);
}

// One header block and the verdict it must get from a fresh framing that is fed it in one piece.
struct HeaderCase {
    const char* what;
    const char* request;
    Verdict verdict;
};

class RequestFramingHeaders : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(RequestFramingHeaders, Verdict)
{
    RequestFraming framing;
    EXPECT_EQ(framing.feed(GetParam().request), GetParam().verdict);
}

// Repeated lengths are accepted when they agree, as then there is no doubt where the body ends.
// The huge length has 23 digits, more than 64 bits can hold, and must come out as Malformed, not
// wrap round to a small number. A chunked body carries no length to frame by, hence
// LengthRequired.
INSTANTIATE_TEST_SUITE_P(
    Headers, RequestFramingHeaders,
    ::testing::Values(
        HeaderCase{"chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n",
                   Verdict::LengthRequired},
        HeaderCase{"length not a number", "POST / HTTP/1.1\r\nContent-Length: 12x\r\n\r\n", Verdict::Malformed},
        HeaderCase{"negative length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", Verdict::Malformed},
        HeaderCase{"two different lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n",
                   Verdict::Malformed},
        HeaderCase{"two equal lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 1\r\n\r\n",
                   Verdict::Fine},
        HeaderCase{"huge length", "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n",
                   Verdict::Malformed},
        HeaderCase{"no target", "GARBAGE\r\n\r\n", Verdict::Malformed},
        HeaderCase{"bare line feeds", "GET / HTTP/1.1\nHost: a\n\n", Verdict::Fine}),
    testsupport::NameByWhat{});

} // namespace
} // namespace vk::portal
