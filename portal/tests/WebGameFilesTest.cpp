// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/server/WebGameFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vk::portal {
namespace {

// Checks how the web game's files are served from a folder, by calling WebGameFiles directly
// without a server. SetUp writes a small page, script and module, plus a text file that must stay
// hidden, into a new temporary folder for each test. The files must be written before WebGameFiles
// is built in the test body.
class WebGameFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        write("index.html", "<script src=\"vindelkast.js\"></script><body data-wasm=\"vindelkast-core.wasm\">");
        write("vindelkast.js", "console.log(1);");
        // The length is given because the module starts with a zero byte, at which a plain C
        // string would end.
        write("vindelkast-core.wasm", QByteArray("\0asm\1\0\0\0", 8));
        write("notes.txt", "not served");
    }
    void write(const char* name, const QByteArray& body)
    {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
    }
    // Compares names exactly, case included, and gives an empty array when there is no such
    // header.
    static QByteArray header(const Reply& reply, const char* name)
    {
        for (const auto& [key, value] : reply.headers)
            if (key == name)
                return value;
        return {};
    }

    QTemporaryDir folder;
};

TEST_F(WebGameFilesTest, ThePageNamesEachFileByItsHashAndThoseAreCachedForGood)
{
    const WebGameFiles files(folder.path());
    const auto page = files.reply(QStringLiteral("/spela/"), {}, {});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->cacheControl, "no-cache");
    EXPECT_EQ(page->contentPolicy, WebGameFiles::contentPolicy);
    const QByteArray body = page->body;
    const qsizetype at = body.indexOf("vindelkast.js?v=");
    ASSERT_GE(at, 0) << body.constData();
    // "vindelkast.js?v=" is 16 characters long, so the hash starts 16 past the match; the next 16
    // characters are taken as the hash.
    const QByteArray hash = body.mid(at + 16, 16);
    EXPECT_TRUE(body.contains("\"vindelkast-core.wasm?v=")) << body.constData();

    // The hash comes from the page itself, so the test fails if page and script reply disagree on
    // it.
    QUrlQuery byHash;
    byHash.addQueryItem(QStringLiteral("v"), QString::fromLatin1(hash));
    const auto script = files.reply(QStringLiteral("/spela/vindelkast.js"), byHash, {});
    ASSERT_TRUE(script);
    EXPECT_EQ(script->body, "console.log(1);");
    // 31536000 seconds is 365 days. Such a long life is right only because changed contents would
    // get another hash and so another address.
    EXPECT_EQ(script->cacheControl, "public, max-age=31536000, immutable");
    EXPECT_EQ(script->contentType, "text/javascript; charset=utf-8");
    // An old hash is not promised to last.
    QUrlQuery stale;
    stale.addQueryItem(QStringLiteral("v"), QStringLiteral("0000000000000000"));
    EXPECT_EQ(files.reply(QStringLiteral("/spela/vindelkast.js"), stale, {})->cacheControl, "no-cache");
}

TEST_F(WebGameFilesTest, TheModuleGoesAsWasmAndAKnownCopyIsNotSentAgain)
{
    const WebGameFiles files(folder.path());
    const auto wasm = files.reply(QStringLiteral("/spela/vindelkast-core.wasm"), {}, {});
    ASSERT_TRUE(wasm);
    EXPECT_EQ(wasm->contentType, "application/wasm");
    const QByteArray etag = header(*wasm, "ETag");
    ASSERT_FALSE(etag.isEmpty());
    // Hands the ETag back as a browser would; a match must give 304 without a body.
    const auto again = files.reply(QStringLiteral("/spela/vindelkast-core.wasm"), {}, etag);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.isEmpty());
}

TEST_F(WebGameFilesTest, OnlyTheGamesOwnFilesAreServed)
{
    const WebGameFiles files(folder.path());
    // The first file exists in the folder but is not part of the game, the second climbs out with
    // "..", the third does not exist, and the last two lie outside "/spela/", one only for want of
    // its final slash.
    for (const char* path : {"/spela/notes.txt", "/spela/../index.html", "/spela/missing.js", "/stil.css", "/spela"})
        EXPECT_FALSE(files.reply(QString::fromLatin1(path), {}, {})) << path;
}

TEST(WebGameFilesWithout, AFolderWithoutItsPageServesNothing)
{
    QTemporaryDir empty;
    EXPECT_TRUE(WebGameFiles(empty.path()).isEmpty());
    EXPECT_TRUE(WebGameFiles(QString()).isEmpty());
    EXPECT_FALSE(WebGameFiles(empty.path()).reply(QStringLiteral("/spela/"), {}, {}));
}

} // namespace
} // namespace vk::portal
