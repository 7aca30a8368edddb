// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/SettingsStore.h"

#include "platform/qt/testing/QtTestApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace vk {
namespace {

// Every test gets a settings folder of its own.
class SettingsStoreTest : public testing::WithQtApp, public ::testing::Test {
protected:
    // Runs before each test body. A fatal failure here keeps the body from running, so no test
    // goes on without its private folder.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The path is set for the whole process and is taken up by QSettings objects built
        // afterwards, so it has to be in place before a test opens a store.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    }
    // What another run of the program would see.
    std::unique_ptr<SettingsStore> reopened()
    {
        auto store = std::make_unique<SettingsStore>();
        // ASSERT_TRUE returns without a value, which a function with a result cannot do. A failed
        // open is therefore only recorded, and the caller gets the closed store.
        EXPECT_TRUE(store->open());
        return store;
    }
    // A settings file as another run, or a hand, left it.
    QString placeFile(const QString& dataName)
    {
        // This is where QSettings puts the native user file for the names used in storeRaw: path,
        // organisation, application, then ".conf". The two have to agree.
        const QString target = folder.path() + "/Kavlo/Marvo447447.conf";
        EXPECT_TRUE(QDir(folder.path()).mkpath("Kavlo"));
        // QFile::copy never overwrites, so the target must not exist yet when this is called.
        EXPECT_TRUE(QFile::copy(QStringLiteral(VK_APP_TEST_DATA "/") + dataName, target));
        // A copy takes over the permissions of its source. From a read-only source tree it would
        // come out read-only, and the store's writes would be tested against the wrong obstacle.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened gives the same empty result as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Goes straight to QSettings, past the store's own checks, so that a test can plant values
    // writeString would refuse. The local object writes its changes out when it is destroyed on
    // return.
    void storeRaw(const QString& name, const QVariant& value)
    {
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Kavlo", "Marvo447447");
        raw.setValue(name, value);
    }
    QTemporaryDir folder;
};

TEST_F(SettingsStoreTest, AnEmptyStoreReadsTheDefaults)
{
    SettingsStore store;
    ASSERT_TRUE(store.open());
    EXPECT_EQ(store.readInt("time"), 0u);
    // An absent integer cannot be told from a stored 0, while an absent string reads as no value
    // at all.
    EXPECT_EQ(store.readInt("hasDisplayedInstructions"), 0u);
    EXPECT_EQ(store.readString("lastLogin"), std::nullopt);
}

TEST_F(SettingsStoreTest, ValuesPersistAcrossRuns)
{
    {
        // The block ends this store's life before the file is looked at, as the end of a run
        // would.
        SettingsStore store;
        ASSERT_TRUE(store.open());
        // Above 2 147 483 647, so a detour through a signed 32-bit integer anywhere on the way
        // would spoil it.
        EXPECT_TRUE(store.writeInt("time", 4'000'000'000u));
        EXPECT_TRUE(store.writeInt("hasDisplayedInstructions", 1));
        EXPECT_TRUE(store.writeString("lastLogin", "anna.berg@example.se"));
    }
    EXPECT_TRUE(QFile::exists(folder.path() + "/Kavlo/Marvo447447.conf"));
    const auto store = reopened();
    EXPECT_EQ(store->readInt("time"), 4'000'000'000u);
    EXPECT_EQ(store->readInt("hasDisplayedInstructions"), 1u);
    EXPECT_EQ(store->readString("lastLogin"), "anna.berg@example.se");
}

TEST_F(SettingsStoreTest, AStringOf1023BytesReadsAndALongerOneDoesNot)
{
    const std::string longest(1023, 'a');
    const std::string tooLong(1024, 'a');
    storeRaw("exact", QString::fromStdString(longest));
    storeRaw("over", QString::fromStdString(tooLong));
    // Bytes are counted, not characters: 512 two-byte letters are 1024 bytes.
    storeRaw("wide", QString(512, QChar(0x00E4)));
    const auto store = reopened();
    EXPECT_EQ(store->readString("exact"), longest);
    EXPECT_EQ(store->readString("over"), std::nullopt);
    EXPECT_EQ(store->readString("wide"), std::nullopt);

    // What could not be read back is not written.
    EXPECT_FALSE(store->writeString("lastLogin", tooLong));
    // The refused text leaves nothing behind, not even its first 1023 bytes.
    EXPECT_EQ(store->readString("lastLogin"), std::nullopt);
    EXPECT_TRUE(store->writeString("lastLogin", longest));
}

TEST_F(SettingsStoreTest, IntegersThatAreNotUnsigned32BitNumbersReadAsZero)
{
    // 4294967295 is 2^32 - 1, the largest number that fits; one more reads as 0. "-1" must not
    // wrap round to 4294967295, and "12 34" must not be read as its leading 12.
    const struct {
        QVariant stored;
        std::uint32_t expected;
    } cases[] = {
        {QString("12345"), 12345u},  {QString("4294967295"), 4294967295u},
        {QString("4294967296"), 0u}, {QString("-1"), 0u},
        {QString("twelve"), 0u},     {QString(""), 0u},
        {QString("12 34"), 0u},      {QStringList{"1", "2"}, 0u},
    };
    int n = 0;
    for (const auto& c : cases)
        storeRaw(QString("v%1").arg(n++), c.stored);
    const auto store = reopened();
    // Counts again from 0 so that each case meets the name it was stored under, v0 to v7.
    n = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(store->readInt("v" + std::to_string(n)), c.expected) << c.stored.toString().toStdString();
        ++n;
    }
}

// A typed -1 once read as 4 294 967 295, and after any write as the text
// "-1", which reads as 0.
TEST_F(SettingsStoreTest, ATypedNegativeNumberReadsAsZeroBeforeAndAfterAWrite)
{
    placeFile("typed-negative-time.conf");
    {
        // Makes sure the file really holds a typed integer. Were it the text "-1", the test would
        // pass without touching the typed case.
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Kavlo", "Marvo447447");
        ASSERT_EQ(raw.value("time").typeId(), QMetaType::Int);
        ASSERT_EQ(raw.value("time").toInt(), -1);
    }
    {
        SettingsStore store;
        ASSERT_TRUE(store.open());
        EXPECT_EQ(store.readInt("time"), 0u);
        // Writing one name makes QSettings write the others out again too, so "time" changes its
        // form in the file though nobody set it.
        EXPECT_TRUE(store.writeInt("hasDisplayedInstructions", 1));
    }
    EXPECT_EQ(reopened()->readInt("time"), 0u);
}

// One unterminated section line once made the store refuse every write,
// silently: the rules showed at every start and nothing was saved.
TEST_F(SettingsStoreTest, ADamagedFileIsSetAsideAndTheStoreStartsAfresh)
{
    const QString file = placeFile("unterminated-section.conf");
    // Taken before the store opens, because opening moves the file away.
    const QByteArray damaged = contents(file);
    // In the second round ".damaged" is already taken by the first, so the next name must be used
    // and the earlier copy survives.
    for (const char* suffix : {".damaged", ".damaged-2"}) {
        // The first round finds the file placed above; the second has to place it again, since the
        // round before removed it.
        if (!QFile::exists(file))
            placeFile("unterminated-section.conf");
        std::string told;
        // The callback holds a reference to told, which is declared first so that it outlives the
        // store.
        SettingsStore store([&told](const std::string& text) { told += text; });
        ASSERT_TRUE(store.open());
        const std::string aside = (file + suffix).toStdString();
        EXPECT_EQ(store.setAsidePath(), aside);
        EXPECT_NE(told.find(file.toStdString() + " could not be read; it is kept as " + aside), std::string::npos)
            << told;
        EXPECT_EQ(contents(QString::fromStdString(aside)), damaged);

        EXPECT_EQ(store.readInt("hasDisplayedInstructions"), 0u);
        EXPECT_TRUE(store.writeInt("hasDisplayedInstructions", 1));
        // Read through a second store while the first is still open: the write does not wait for
        // the first to be destroyed.
        EXPECT_EQ(reopened()->readInt("hasDisplayedInstructions"), 1u);
        // Removes the fresh file the store has written, making room for the next damaged copy. The
        // copy set aside stays.
        QFile::remove(file);
    }
    // A sound file is left alone and nothing is said.
    std::string told;
    storeRaw("time", 7u);
    SettingsStore store([&told](const std::string& text) { told += text; });
    ASSERT_TRUE(store.open());
    EXPECT_EQ(store.setAsidePath(), "");
    EXPECT_EQ(told, "");
    EXPECT_EQ(store.readInt("time"), 7u);
}

// A file of valid lines, only far too many of them: quitting once took
// 18 s with one of 49 MB, written back whole at every change.
TEST_F(SettingsStoreTest, AnOversizedFileIsSetAsideUnread)
{
    // Used for the folder and the path only; the content is replaced below.
    const QString file = placeFile("unterminated-section.conf");
    QFile big(file);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A valid entry at the very start. That "time" later reads 0 and not 5 shows that nothing was
    // taken from the file.
    big.write("[General]\ntime=5\n");
    const QByteArray line = "padding=" + QByteArray(120, 'x') + "\n";
    // Stops at the first size above the limit. With the 1048576 bytes named in the message, that
    // is 17 + 8129 * 129 = 1048658 bytes.
    while (big.size() <= static_cast<qint64>(SettingsStore::maxFileBytes))
        big.write(line);
    big.close();
    const QByteArray before = contents(file);

    std::string told;
    SettingsStore store([&told](const std::string& text) { told += text; });
    ASSERT_TRUE(store.open());
    EXPECT_EQ(store.setAsidePath(), (file + ".damaged").toStdString());
    EXPECT_NE(told.find(file.toStdString() + " is larger than 1048576 bytes; it is kept as "), std::string::npos)
        << told;
    EXPECT_EQ(contents(file + ".damaged"), before);
    EXPECT_EQ(store.readInt("time"), 0u);
    EXPECT_TRUE(store.writeInt("time", 6));
    // One padding line alone is 129 bytes, so this bound fails if any of the old content is
    // carried over.
    EXPECT_LT(QFileInfo(file).size(), 100);
}

// Whoever runs the test: a name that ".damaged" makes too long for the
// file system cannot be renamed, not even by root.
TEST_F(SettingsStoreTest, ADamagedFileThatCannotBeSetAsideIsTold)
{
    // With ".conf" the name has 255 bytes, the usual limit for one file name; ".damaged" would
    // make it 263.
    const std::string application(250, 'a');
    const QString file = folder.path() + "/Kavlo/" + QString::fromStdString(application) + ".conf";
    ASSERT_TRUE(QDir(folder.path()).mkpath("Kavlo"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VK_APP_TEST_DATA "/unterminated-section.conf"), file));
    const QByteArray damaged = contents(file);

    std::string told;
    SettingsStore store([&told](const std::string& text) { told += text; });
    EXPECT_FALSE(store.open("Kavlo", application));
    EXPECT_NE(told.find(file.toStdString() + " could not be read and could not be set aside"), std::string::npos)
        << told;
    EXPECT_NE(told.find("saves none"), std::string::npos) << told;
    // The file keeps its place and its bytes, and the store refuses to write, so the damaged
    // content is not lost.
    EXPECT_EQ(contents(file), damaged);
    EXPECT_FALSE(store.writeInt("hasDisplayedInstructions", 1));
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenKeepsTheDefaultsAndSaysSoOnce)
{
    // A plain file where the organisation's folder should be: nothing can be
    // created below it, whoever runs the test.
    QFile blocker(folder.path() + "/Kavlo");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    std::vector<std::string> told;
    SettingsStore store([&told](const std::string& text) { told.push_back(text); });
    // The result is left unchecked: what counts here is what the reads and writes do afterwards.
    store.open();
    EXPECT_EQ(store.readInt("hasDisplayedInstructions"), 0u);
    // Neither opening nor reading reports anything; the first failed write does.
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(store.writeInt("hasDisplayedInstructions", 1));
    EXPECT_FALSE(store.writeString("lastLogin", "x@example.se"));
    // Two writes failed but one message came. The check is fatal because told[0] is read next.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("could not be saved to " + (folder.path() + "/Kavlo/Marvo447447.conf").toStdString()),
              std::string::npos)
        << told[0];
    // A value that could not be saved must not turn up in a later store of the same process
    // either.
    SettingsStore again([](const std::string&) {});
    again.open();
    EXPECT_EQ(again.readInt("hasDisplayedInstructions"), 0u);
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeReadStaysClosed)
{
    // The settings file is a folder: it cannot be read as a file.
    ASSERT_TRUE(QDir(folder.path()).mkpath("Kavlo/Marvo447447.conf"));
    SettingsStore store;
    // Unlike the blocked folder above, this case must already fail at open.
    EXPECT_FALSE(store.open());
    EXPECT_EQ(store.readInt("time"), 0u);
    EXPECT_EQ(store.readString("lastLogin"), std::nullopt);
    EXPECT_FALSE(store.writeInt("time", 5));
}

// Needs no fixture, since the store is never opened: its reads and writes must cope without a file
// behind them.
TEST(SettingsStoreClosed, EveryReadIsTheDefaultAndEveryWriteFails)
{
    SettingsStore store;
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(store.readInt("time"), 0u);
    EXPECT_EQ(store.readString("lastLogin"), std::nullopt);
    EXPECT_FALSE(store.writeInt("time", 1));
    EXPECT_FALSE(store.writeString("lastLogin", "a"));
}

} // namespace
} // namespace vk
