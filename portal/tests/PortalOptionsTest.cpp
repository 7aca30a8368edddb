// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/PortalOptions.h"

#include "portal/store/DatabaseAddress.h"

#include <gtest/gtest.h>

namespace vk::portal {
namespace {

TEST(PortalOptions, DefaultsListenOnLoopbackPort8447)
{
    const PortalOptionsResult parsed = parsePortalOptions({});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.listenHost, "127.0.0.1");
    EXPECT_EQ(parsed.options.listenPort, 8447);
    EXPECT_EQ(parsed.options.latestVersion, 1);
    EXPECT_EQ(parsed.options.judgeThreads, 2);
    EXPECT_EQ(parsed.options.judgeQueue, 64);
    EXPECT_EQ(parsed.options.replayTicks, 180000u);
    EXPECT_EQ(parsed.options.sweepMilliseconds, 5000);
}

TEST(PortalOptions, ReadsEveryOptionInBothSpellings)
{
    const PortalOptionsResult parsed = parsePortalOptions({"--listen",
                                                           "[::1]:9000",
                                                           "--database=postgresql://u@h/p",
                                                           "--latest-version",
                                                           "3",
                                                           "--public-url",
                                                           "https://spel.example.se/",
                                                           "--download-url=https://spel.example.se/hamta",
                                                           "--mail-command",
                                                           "/usr/sbin/sendmail -t",
                                                           "--outbox",
                                                           "/tmp/ut",
                                                           "--password-iterations=2000",
                                                           "--trusted-proxy",
                                                           "10.0.0.5",
                                                           "--trusted-proxy=fd00::/8",
                                                           "--metrics-listen",
                                                           "127.0.0.1:9447",
                                                           "--judge-threads",
                                                           "8",
                                                           "--judge-queue=1",
                                                           "--judge-ticks",
                                                           "4500000",
                                                           "--judge-sweep-ms",
                                                           "10"});
    ASSERT_EQ(parsed.error, "");
    const PortalOptions& o = parsed.options;
    EXPECT_EQ(o.listenHost, "::1");
    EXPECT_EQ(o.listenPort, 9000);
    EXPECT_EQ(o.database, "postgresql://u@h/p");
    EXPECT_EQ(o.latestVersion, 3);
    EXPECT_EQ(o.publicUrl, "https://spel.example.se");
    EXPECT_EQ(o.downloadUrl, "https://spel.example.se/hamta");
    EXPECT_EQ(o.mailCommand, "/usr/sbin/sendmail -t");
    EXPECT_EQ(o.outbox, "/tmp/ut");
    EXPECT_EQ(o.passwordIterations, 2000);
    EXPECT_EQ(o.trustedProxies, (std::vector<std::string>{"10.0.0.5", "fd00::/8"})) << "repeatable";
    EXPECT_EQ(o.metricsHost, "127.0.0.1");
    EXPECT_EQ(o.metricsPort, 9447);
    EXPECT_EQ(o.judgeThreads, 8);
    EXPECT_EQ(o.judgeQueue, 1);
    EXPECT_EQ(o.replayTicks, 4500000u);
    EXPECT_EQ(o.sweepMilliseconds, 10);
}

TEST(PortalOptions, JudgingLimitsAreRefusedOutsideTheirBoundsWithTheBoundsNamed)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* says;
    };
    const Case cases[] = {
        {{"--judge-threads", "0"}, "--judge-threads needs a whole number from 1 to 64, not \"0\""},
        {{"--judge-threads=65"}, "from 1 to 64"},
        {{"--judge-threads", "two"}, "not \"two\""},
        {{"--judge-queue", "0"}, "--judge-queue needs a whole number from 1 to 100000"},
        {{"--judge-queue", "-5"}, "from 1 to 100000"},
        {{"--judge-ticks", "1499"}, "--judge-ticks needs a whole number from 1500 to 4500000"},
        {{"--judge-ticks", "4500001"}, "from 1500 to 4500000"},
        {{"--judge-ticks", "18446744073709551617"}, "from 1500 to 4500000"},
        {{"--judge-ticks"}, "--judge-ticks needs a value"},
        {{"--judge-sweep-ms", "9"}, "--judge-sweep-ms needs a whole number from 10 to 3600000"},
    };
    for (const Case& c : cases) {
        const std::string error = parsePortalOptions(c.arguments).error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.arguments[0] << ": " << error;
    }
    const std::string usage = portalUsage("vindelkast-portal");
    for (const char* option :
         {"--judge-threads N", "--judge-queue N", "--judge-ticks N", "default 180000", "--judge-sweep-ms N"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(PortalOptions, RefusesWhatItCannotUse)
{
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--listen"},
                                                                                     {"--listen", "8447"},
                                                                                     {"--listen", "::1:8447"},
                                                                                     {"--listen", "127.0.0.1:70000"},
                                                                                     {"--latest-version", "0"},
                                                                                     {"--latest-version", "2x"},
                                                                                     {"--public-url", "ftp://x"},
                                                                                     {"--password-iterations", "10"},
                                                                                     {"--database="},
                                                                                     {"--frobnicate"},
                                                                                     {"--trusted-proxy", "proxy"},
                                                                                     {"--metrics-listen", "9447"},
                                                                                     {"--trusted-proxy", "10.0.0.0/33"},
                                                                                     {"extra"}})
        EXPECT_NE(parsePortalOptions(bad).error, "") << bad[0];
}

TEST(PortalOptions, ListenAddressForms)
{
    const auto all = parseListenAddress(":8447");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->host, "0.0.0.0");
    EXPECT_EQ(defaultPublicUrl("127.0.0.1", 8447), "http://localhost:8447");
    EXPECT_EQ(defaultPublicUrl("192.168.1.5", 80), "http://192.168.1.5");
    EXPECT_EQ(defaultPublicUrl("fd00::5", 8447), "http://[fd00::5]:8447");
}

TEST(DatabaseAddress, SqliteFilesAndPostgresUrls)
{
    QString error;
    auto file = parseDatabaseAddress(QStringLiteral("/var/lib/p.sqlite"), &error);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->kind, DatabaseAddress::Kind::Sqlite);
    EXPECT_EQ(file->sqlitePath, QStringLiteral("/var/lib/p.sqlite"));
    file = parseDatabaseAddress(QStringLiteral("sqlite:rel.db"), &error);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->sqlitePath, QStringLiteral("rel.db"));

    auto pg = parseDatabaseAddress(
        QStringLiteral("postgresql://spel:l%C3%B6sen%40@db.example.se:5433/topplista?sslmode=require"), &error);
    ASSERT_TRUE(pg) << error.toStdString();
    EXPECT_EQ(pg->kind, DatabaseAddress::Kind::Postgres);
    EXPECT_EQ(pg->host, QStringLiteral("db.example.se"));
    EXPECT_EQ(pg->port, 5433);
    EXPECT_EQ(pg->user, QStringLiteral("spel"));
    EXPECT_EQ(pg->password, QStringLiteral("lösen@"));
    EXPECT_EQ(pg->databaseName, QStringLiteral("topplista"));
    EXPECT_EQ(pg->options, QStringLiteral("sslmode=require"));
    EXPECT_FALSE(pg->describe().contains(QStringLiteral("lösen"))) << "the password stays out of messages";

    auto socket = parseDatabaseAddress(QStringLiteral("postgres:///topplista?host=/run/postgresql"), &error);
    ASSERT_TRUE(socket) << error.toStdString();
    EXPECT_EQ(socket->host, QStringLiteral("/run/postgresql"));

    for (const char* bad : {"postgresql://h/", "postgresql://h/a/b", "postgresql://h/p?bogus=1",
                            "postgresql://h/p?sslmode=require%3Bhost%3Devil", ""})
        EXPECT_FALSE(parseDatabaseAddress(QString::fromUtf8(bad), &error)) << bad;
}

} // namespace
} // namespace vk::portal
