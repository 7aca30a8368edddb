// SPDX-License-Identifier: GPL-3.0-or-later
// A verified run's recording from the portal made a demo: gzipped or plain,
// and refused when it is cut short, inflates past its bound, does not parse
// or names no seed.

#include "app/desktop/WatchedDemo.h"

#include "platform/gzip/GzipStream.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

// Feeds readWatchedDemo one short demo both gzipped and plain, then a table of bodies it must
// refuse, and tests the size bound of inflateDemo on its own. The refusals are a parameterised
// suite: each row carries a body and a word its error must contain, so a body refused for the
// wrong reason fails too.
QByteArray gzip(const QByteArray& text) { return gzipDeflated(text); }

const QByteArray demoText = "# demo format: 2\n# seed: 31\n0 -\n5 R\n9 RS\n20 -\n";

TEST(WatchedDemo, GzippedAndPlainRecordingsGiveTheSameDemo)
{
    for (const QByteArray& body : {gzip(demoText), demoText}) {
        std::string error;
        auto script = readWatchedDemo(body, error);
        ASSERT_TRUE(script) << error;
        EXPECT_EQ(script->seed(), 31u);
        EXPECT_EQ(script->lastTick(), 20u);
        // Keys hold from one line of the script to the next: tick 10 has no line, so it still has
        // the RS of tick 9, while tick 5 has R alone.
        EXPECT_EQ(script->keysAt(9), script->keysAt(10));
        EXPECT_NE(script->keysAt(9), script->keysAt(5));
    }
}

TEST(WatchedDemo, InflatesExactlyToTheBoundAndNoFurther)
{
    // Comment lines fill the text to the byte.
    const auto filled = [](std::size_t size) {
        QByteArray text = "# ";
        // The "# " and the newline take 3 bytes, so size must be at least 3 and the text comes out
        // at exactly size bytes.
        text += QByteArray(static_cast<qsizetype>(size - 3), 'x');
        text += '\n';
        return gzip(text);
    };
    std::string error;
    const auto most = inflateDemo(filled(maxDemoTextBytes), error);
    ASSERT_TRUE(most) << error;
    EXPECT_EQ(most->size(), maxDemoTextBytes);
    // One byte more is refused, which together with the case above pins the bound as inclusive.
    EXPECT_FALSE(inflateDemo(filled(maxDemoTextBytes + 1), error));
    EXPECT_NE(error.find("inflates"), std::string::npos);
}

struct Unplayable {
    const char* what;
    QByteArray body;
    // A fragment of the expected message, not the whole of it, so the wording around it can
    // change.
    const char* reason;
};

class WatchedDemoRefuses : public ::testing::TestWithParam<Unplayable> {};

TEST_P(WatchedDemoRefuses, WithAMessageNamingWhy)
{
    std::string error;
    EXPECT_FALSE(readWatchedDemo(GetParam().body, error));
    EXPECT_NE(error.find("Inspelningen"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// A gzip stream ends with 8 bytes of checksum and length. Cutting 6 leaves the compressed data
// whole but that ending incomplete.
QByteArray cutShort() { return gzip(demoText).left(gzip(demoText).size() - 6); }
QByteArray trailed() { return gzip(demoText) + "more"; }
// 64 MiB of one repeated character deflates to a small body, so it is the inflated size that has
// to be caught.
QByteArray bomb() { return gzip(QByteArray(64 * 1024 * 1024, '#')); }

// The rows go from the gzip layer through the size to the script itself. The last body has
// well-formed lines, so the missing seed is the only ground for refusing it.
INSTANTIATE_TEST_SUITE_P(Recordings, WatchedDemoRefuses,
                         ::testing::Values(Unplayable{"cut short", cutShort(), "gzip"},
                                           Unplayable{"bytes after the stream", trailed(), "gzip"},
                                           Unplayable{"bad header", QByteArray("\x1f\x8b\x01\x02junk", 8), "gzip"},
                                           Unplayable{"inflates to too much", bomb(), "inflates"},
                                           Unplayable{"not a demo", gzip("<html>nope</html>\n"), "line"},
                                           Unplayable{"no seed", gzip("0 -\n5 R\n"), "seed"}),
                         testsupport::NameByWhat{});

} // namespace
} // namespace vk
