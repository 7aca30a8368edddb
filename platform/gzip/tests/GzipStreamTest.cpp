// SPDX-License-Identifier: GPL-3.0-or-later
// gzip streams: what is written inflates back, and inflating stops at its
// bound and at anything that is not one whole stream.

#include "platform/gzip/GzipStream.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace vk {
namespace {

// A long game's lines: a tick and its keys.
QByteArray longGame()
{
    QByteArray text;
    const char* const keys[] = {" R\n", " RF\n", " -\n", " D\n", " L\n", " UF\n"};
    // Gaps between ticks run from 1 to 13 and the keys are taken in turn, so the text starts 0 R,
    // 3 RF, 8 -, 15 D. The 50000 lines come to far more than one 16384-byte chunk, so inflating
    // has to go round its loop many times.
    for (int i = 0, tick = 0; i < 50000; ++i, tick += 1 + i * 7919 % 13)
        text += QByteArray::number(tick) + keys[i * 31 % 6];
    return text;
}

TEST(GzipDeflate, InflatesBackToWhatWentIn)
{
    const QByteArray large = longGame();
    // The empty text is inflated with a bound of 0, which passes because only output beyond the
    // bound is refused.
    for (const QByteArray& text : {QByteArray(), QByteArray("# seed: 1\n0 -\n"), large}) {
        const QByteArray body = gzipDeflated(text);
        // Ten bytes of header and eight of trailer, present even when the text is empty.
        ASSERT_GE(body.size(), 18) << "a gzip header and trailer at least";
        EXPECT_TRUE(looksGzipped(body));
        QByteArray back;
        ASSERT_EQ(inflateGzip(body, static_cast<std::size_t>(text.size()), back), InflateResult::ok);
        EXPECT_EQ(back, text);
    }
    EXPECT_LT(gzipDeflated(large).size(), large.size() / 2);
}

struct InflateCase {
    const char* what;
    QByteArray body;
    std::size_t bound;
    InflateResult result;
};

// GoogleTest finds this by argument lookup and prints the case's words instead of its raw bytes.
void PrintTo(const InflateCase& c, std::ostream* out) { *out << c.what; }

const QByteArray recording = "# seed: 7\n0 -\n25 R\n50 -\n";
// 24 bytes, so the first two cases below have bounds of 24 and 23. It must stay below the
// recording it measures, since both are initialised in order of definition.
const auto recordingBytes = static_cast<std::size_t>(recording.size());

class InflateGzip : public testing::TestWithParam<InflateCase> {};

TEST_P(InflateGzip, GivesTheTextOnlyForOneWholeStreamWithinTheBound)
{
    const InflateCase& c = GetParam();
    // Filled beforehand, so that a refusal which left the output untouched would fail, even one
    // made before any inflating.
    QByteArray out = "left over";
    EXPECT_EQ(inflateGzip(c.body, c.bound, out), c.result);
    if (c.result == InflateResult::ok)
        EXPECT_EQ(out, recording);
    else
        EXPECT_TRUE(out.isEmpty()) << "nothing half inflated is handed on";
}

// The 8 MiB body is given up at the 65th chunk, the first past 1 MiB. Cutting 6 bytes leaves the
// text whole but only 2 of the trailer's 8 bytes, so the stream's end is never reached.
INSTANTIATE_TEST_SUITE_P(
    Bodies, InflateGzip,
    testing::Values(
        InflateCase{"exactly the bound", gzipDeflated(recording), recordingBytes, InflateResult::ok},
        InflateCase{"one byte over the bound", gzipDeflated(recording), recordingBytes - 1, InflateResult::tooLarge},
        InflateCase{"a bomb far over the bound", gzipDeflated(QByteArray(8 << 20, '#')), 1 << 20,
                    InflateResult::tooLarge},
        InflateCase{"plain text", recording, 1 << 20, InflateResult::notGzip},
        InflateCase{"nothing", QByteArray(), 1 << 20, InflateResult::notGzip},
        InflateCase{"cut short", gzipDeflated(recording).chopped(6), 1 << 20, InflateResult::corrupt},
        InflateCase{"a byte after the trailer", gzipDeflated(recording) + 'x', 1 << 20, InflateResult::corrupt},
        InflateCase{"two streams", gzipDeflated(recording) + gzipDeflated(recording), 1 << 20, InflateResult::corrupt},
        InflateCase{"a damaged check sum",
                    [] {
                        QByteArray body = gzipDeflated(recording);
                        // The trailer is a four-byte check sum, then a four-byte length, so the
                        // sixth byte from the end lies in the check sum. Flipping one bit always
                        // changes it while the compressed text stays intact.
                        body[body.size() - 6] = static_cast<char>(body[body.size() - 6] ^ 0x40);
                        return body;
                    }(),
                    1 << 20, InflateResult::corrupt}),
    testsupport::NameByWhat());

} // namespace
} // namespace vk
