// SPDX-License-Identifier: GPL-3.0-or-later
// The portal's table as its JSON route gives it: what is taken, and the
// replies that are refused whole.

#include "app/desktop/PortalTable.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

// Gives parsePortalTable replies written by hand and checks that it returns either the rows or
// nothing with an error text. This is the start of a good reply, broken off right after "rows":,
// so a case adds the array and the closing brace. For replies that are taken, portalTableRows
// turns the parsed rows into the texts of the table's cells.
const QByteArray header = R"({"columns":["name","score","gametime","run"],"rows":)";

TEST(PortalTable, TakesEachRowWithItsVerifiedRunAndShowsNamesAsPlainText)
{
    const QByteArray body = header + R"([["Eva",4471,754000,7],["<b>Bo</b>\u0007\n",120,59999,null]]})";
    std::string error;
    const auto rows = parsePortalTable(body, error);
    ASSERT_TRUE(rows) << error;
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].name, "Eva");
    EXPECT_EQ((*rows)[0].score, 4471);
    EXPECT_EQ((*rows)[0].gameTime, 754000);
    EXPECT_EQ((*rows)[0].run, 7);
    // Markup stays as written; control characters become spaces.
    EXPECT_EQ((*rows)[1].name, "<b>Bo</b>  ");
    EXPECT_FALSE((*rows)[1].run);

    const auto shown = portalTableRows(*rows);
    EXPECT_EQ(shown[0], (std::vector<std::string>{"1", "4471", "12:34", "Eva", "\u2713"}));
    // 59999 ms are shown as 0:59, so the time is cut to whole seconds and not rounded up. The
    // first cell is the place, counted from 1.
    EXPECT_EQ(shown[1], (std::vector<std::string>{"2", "120", "0:59", "<b>Bo</b>  ", ""}));
}

TEST(PortalTable, AnEmptyTableIsATable)
{
    std::string error;
    const auto rows = parsePortalTable(header + "[]}", error);
    // Asks whether there is a result at all; a table without rows still is one.
    ASSERT_TRUE(rows) << error;
    EXPECT_TRUE(rows->empty());
}

struct Refused {
    const char* what;
    QByteArray body;
};

class PortalTableRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(PortalTableRefuses, TheWholeReply)
{
    // Starts empty, so a text found in it afterwards was put there by the parser.
    std::string error;
    EXPECT_FALSE(parsePortalTable(GetParam().body, error));
    EXPECT_FALSE(error.empty());
}

// Builds a complete reply with count equal rows and a comma before each row but the first: 2 gives
// [["a",1,1,null],["a",1,1,null]] and the closing brace.
QByteArray manyRows(std::size_t count)
{
    QByteArray rows = "[";
    for (std::size_t i = 0; i < count; ++i)
        rows += QByteArray(i ? "," : "") + R"(["a",1,1,null])";
    return header + rows + "]}";
}

// The case of other columns only swaps the last two names and has no rows, so the order of the
// columns counts by itself. A good reply followed by a single x is refused as well. The name of 65
// letters and the table with one row too many stand in replies that are otherwise complete.
INSTANTIATE_TEST_SUITE_P(
    Replies, PortalTableRefuses,
    ::testing::Values(Refused{"empty", ""}, Refused{"html", "<html><body>Not here</body></html>"},
                      Refused{"array", "[1,2]"}, Refused{"cut short", header + R"([["Eva",1,1,null])"},
                      Refused{"trailing text", header + "[]}x"},
                      Refused{"other columns", R"({"columns":["name","score","run","gametime"],"rows":[]})"},
                      Refused{"no rows", R"({"columns":["name","score","gametime","run"]})"},
                      Refused{"rows an object", header + "{}}"}, Refused{"row of three", header + R"([["Eva",1,1]])"},
                      Refused{"row an object", header + R"([{"name":"Eva"}])"},
                      Refused{"name a number", header + R"([[1,1,1,null]])"},
                      Refused{"score a string", header + R"([["Eva","1",1,null]])"},
                      Refused{"score a fraction", header + R"([["Eva",2.5,1,null]])"},
                      Refused{"score past 32 bits", header + R"([["Eva",4294967296,1,null]])"},
                      Refused{"score huge", header + R"([["Eva",1e300,1,null]])"},
                      Refused{"negative time", header + R"([["Eva",1,-1,null]])"},
                      Refused{"run zero", header + R"([["Eva",1,1,0]])"},
                      Refused{"run a string", header + R"([["Eva",1,1,"7"]])"},
                      Refused{"name too long", header + "[[\"" + QByteArray(65, 'x') + "\",1,1,null]]}"},
                      Refused{"too many rows", manyRows(maxPortalRows + 1)},
                      Refused{"too long", header + "[]," + QByteArray(maxPortalTableBytes, ' ') + "}"}),
    testsupport::NameByWhat{});

// Exactly maxPortalRows rows are taken, while one more is refused above: the limit itself is
// allowed.
TEST(PortalTable, TakesTheLargestTableTheServerGives)
{
    std::string error;
    const auto rows = parsePortalTable(manyRows(maxPortalRows), error);
    ASSERT_TRUE(rows) << error;
    EXPECT_EQ(rows->size(), maxPortalRows);
}

} // namespace
} // namespace vk
