// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/WebPages.h"

#include "platform/qt/testing/QtTestApp.h"

#include "app/shell/SettingsStore.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(WebPages, ServerHostIsAHostAndAnOptionalPort)
{
    const struct {
        const char* text;
        std::optional<ServerAddress> expected;
    } cases[] = {
        {"localhost:8447", ServerAddress{"localhost", 8447}},
        {"spel.example.se", ServerAddress{"spel.example.se", 80}},
        {"10.0.0.7:80", ServerAddress{"10.0.0.7", 80}},
        {"host:65535", ServerAddress{"host", 65535}},
        {"https://spel.example.se", ServerAddress{"spel.example.se", 443, true}},
        {"https://localhost:8448", ServerAddress{"localhost", 8448, true}},
        {"https://", std::nullopt},
        {"https://host:", std::nullopt},
        {"HTTPS://host", std::nullopt},
        {"", std::nullopt},
        {":8447", std::nullopt},
        {"host:", std::nullopt},
        {"host:0", std::nullopt},
        {"host:65536", std::nullopt},
        {"host:80x", std::nullopt},
        {"http://host", std::nullopt},
        {"host/path", std::nullopt},
        {"ho st", std::nullopt},
        {"host?x=1", std::nullopt},
        {"user@host", std::nullopt},
        {".host", std::nullopt},
    };
    // Comparing whole optionals checks the refusal, host, port and secure flag in one go.
    for (const auto& c : cases)
        EXPECT_EQ(parseServerHost(c.text), c.expected) << '"' << c.text << '"';
}

TEST(WebPages, AddressesArePortalPathsWithEncodedValues)
{
    const ServerAddress local{"localhost", 8447};
    // Port 80 is the default without https and is left out of the address, while 8447 above has to
    // be shown.
    const ServerAddress plain{"spel.example.se", 80};
    EXPECT_EQ(portalAddress(local, "/"), "http://localhost:8447/");
    EXPECT_EQ(portalAddress(plain, "/useradm/challenge/"), "http://spel.example.se/useradm/challenge/");
    // A user name cannot add a parameter, a path or a fragment.
    EXPECT_EQ(portalAddress(local, "/getpass.asp", {{"mail", "a&b=c d/#ö@x.se"}}),
              "http://localhost:8447/getpass.asp?mail=a%26b%3Dc%20d%2F%23%C3%B6%40x.se");
    // Parameters keep the order they are given in: "?" before the first, "&" before the next.
    EXPECT_EQ(portalAddress(local, "/version.asp", {{"gameid", "16"}, {"x", "1"}}),
              "http://localhost:8447/version.asp?gameid=16&x=1");
}

TEST(WebPages, ASecureServerHasHttpsAddressesAndItsOwnDefaultPort)
{
    const ServerAddress secure{"spel.example.se", 443, true};
    // 80 is not the default of a secure server, so it must be written out. Left out, the text
    // would read back as port 443.
    const ServerAddress securePort{"spel.example.se", 80, true};
    EXPECT_EQ(secure.text(), "https://spel.example.se");
    EXPECT_EQ(securePort.text(), "https://spel.example.se:80");
    EXPECT_EQ(portalAddress(secure, "/registrera/"), "https://spel.example.se/registrera/");
    EXPECT_EQ(scorePostAddress(secure), "https://spel.example.se/r0003.asp");
    EXPECT_EQ(scorePostAddress(ServerAddress{"localhost", 8447}), "http://localhost:8447/r0003.asp");
    // The setting reads back as it was written.
    for (const char* text : {"https://spel.example.se", "https://h:8448", "h:8447", "h"})
        EXPECT_EQ(parseServerHost(text)->text(), text);
}

class WebSettingsTest : public testing::WithQtApp, public ::testing::Test {
protected:
    // The store member is already constructed when this runs, so it is open() that must come after
    // the path is set; otherwise the tests would read and write the user's own settings.
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        ASSERT_TRUE(store.open());
    }
    // Declared before the store and so destroyed after it: the store is gone before its folder is
    // deleted.
    QTemporaryDir folder;
    SettingsStore store;
};

TEST_F(WebSettingsTest, DefaultsWhenTheSettingsAreMissing)
{
    // The store is open but empty, so both values come from the defaults.
    const WebSettings web = readWebSettings(store);
    EXPECT_EQ(web.server, (ServerAddress{"localhost", 8447}));
    EXPECT_EQ(web.sponsorPage, "http://localhost:8447/447447/");
}

TEST_F(WebSettingsTest, StoredAddressesAreUsedWhenTheyAreUsable)
{
    // Host and sponsor page are given different hosts, to show that a stored page is used as it
    // stands and not rebuilt from the server.
    store.writeString("serverHost", "spel.example.se");
    store.writeString("sponsorPage", "https://nummer.example.se/447447/");
    const WebSettings web = readWebSettings(store);
    EXPECT_EQ(web.server, (ServerAddress{"spel.example.se", 80}));
    EXPECT_EQ(web.sponsorPage, "https://nummer.example.se/447447/");
}

TEST_F(WebSettingsTest, UnusableAddressesFallBackToTheDefaults)
{
    // Two schemes that are not web addresses, a text that is no address, and a web scheme without
    // a host.
    for (const char* page : {"file:///etc/passwd", "javascript:alert(1)", "not an address", "http://"}) {
        // Holds both a space and a slash, and parseServerHost refuses a text with either. Both
        // settings are bad in every round, so each must find its default without the other's help.
        store.writeString("serverHost", "bad host/");
        store.writeString("sponsorPage", page);
        const WebSettings web = readWebSettings(store);
        EXPECT_EQ(web.server.text(), "localhost:8447");
        EXPECT_EQ(web.sponsorPage, "http://localhost:8447/447447/") << page;
    }
}

} // namespace
} // namespace vk
