// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <cstdio>
#include <limits>

namespace vk {

namespace {

std::unique_ptr<QSettings> openSettings(const std::string& organisation, const std::string& application)
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QString::fromStdString(organisation), QString::fromStdString(application));
}

// The damaged file's new name: never one that is already taken, so that an
// earlier damaged file is not lost to a later one.
QString freeAsideName(const QString& file)
{
    QString name = file + ".damaged";
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = file + ".damaged-" + QString::number(n);
    return name;
}

} // namespace

SettingsStore::SettingsStore(Notice tellPlayer) : notice(std::move(tellPlayer))
{
    if (!notice)
        notice = [](const std::string& text) { std::fprintf(stderr, "vindelkast: %s\n", text.c_str()); };
}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::open(const std::string& organisation, const std::string& application)
{
    setAside.clear();
    saveFailureTold = false;
    auto store = openSettings(organisation, application);
    const QString file = store->fileName();
    const QFileInfo fileInfo(file);
    // Judged before the first value is asked for, which parses the file:
    // a file that large was not written by the game, and parsing it and
    // writing it back at every change took seconds.
    const bool oversized = fileInfo.isFile() && fileInfo.size() > static_cast<qint64>(maxFileBytes);
    if (oversized || (store->status() == QSettings::FormatError && fileInfo.isFile())) {
        store.reset();
        const std::string why =
            oversized ? "is larger than " + std::to_string(maxFileBytes) + " bytes" : "could not be read";
        const QString aside = freeAsideName(file);
        QFile damaged(file);
        if (damaged.rename(aside)) {
            setAside = aside.toStdString();
            notice("the settings file " + file.toStdString() + " " + why + "; it is kept as " + setAside +
                   " and the game starts with fresh settings");
            store = openSettings(organisation, application);
        } else {
            // Left where it is, it would be parsed again and refuse every
            // write: the run goes on without a store, and says so.
            notice("the settings file " + file.toStdString() + " " + why + " and could not be set aside as " +
                   aside.toStdString() + " (" + damaged.errorString().toStdString() +
                   "); the game starts with default settings and saves none");
            settings.reset();
            return false;
        }
    }
    if (store->status() != QSettings::NoError) {
        notice("the settings file " + file.toStdString() +
               " could not be read; the game starts with default settings and saves none");
        settings.reset();
        return false;
    }
    settings = std::move(store);
    return true;
}

std::uint32_t SettingsStore::readInt(const std::string& name) const
{
    if (!settings)
        return 0;
    const QVariant value = settings->value(QString::fromStdString(name));
    if (!value.isValid())
        return 0;
    bool ok = false;
    const auto type = value.typeId();
    if (type == QMetaType::QString || type == QMetaType::QByteArray) {
        // A file keeps the number as its decimal text.
        const qulonglong n = value.toString().trimmed().toULongLong(&ok, 10);
        return ok && n <= std::numeric_limits<std::uint32_t>::max() ? static_cast<std::uint32_t>(n) : 0;
    }
    if (type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong ||
        type == QMetaType::ULongLong) {
#ifdef Q_OS_WIN
        // The registry hands a 32-bit value back as a signed int.
        constexpr qlonglong lowest = std::numeric_limits<std::int32_t>::min();
#else
        // A file holds a number only as its text, and reads "-1" as 0; a
        // negative number given as a typed value must read the same, not as
        // 4 294 967 295 that the next write would turn into "-1".
        constexpr qlonglong lowest = 0;
#endif
        const qlonglong n = value.toLongLong(&ok);
        if (ok && n >= lowest && n <= static_cast<qlonglong>(std::numeric_limits<std::uint32_t>::max()))
            return static_cast<std::uint32_t>(n);
    }
    return 0;
}

std::optional<std::string> SettingsStore::readString(const std::string& name) const
{
    if (!settings)
        return std::nullopt;
    const QVariant value = settings->value(QString::fromStdString(name));
    // A file reads "a, b" back as a list; such a value was not written here.
    if (!value.isValid() || value.typeId() == QMetaType::QStringList || !value.canConvert<QString>())
        return std::nullopt;
    std::string text = value.toString().toStdString();
    if (text.size() > maxStringBytes)
        return std::nullopt;
    return text;
}

bool SettingsStore::writeInt(const std::string& name, std::uint32_t value)
{
    if (!settings)
        return false;
    settings->setValue(QString::fromStdString(name), static_cast<uint>(value));
    return commit();
}

bool SettingsStore::writeString(const std::string& name, const std::string& text)
{
    // Refused rather than stored: it could never be read back.
    if (!settings || text.size() > maxStringBytes)
        return false;
    settings->setValue(QString::fromStdString(name), QString::fromStdString(text));
    return commit();
}

bool SettingsStore::commit()
{
    settings->sync();
    if (settings->status() == QSettings::NoError)
        return true;
    // Once a run: the same cause fails every later write as well.
    if (!saveFailureTold) {
        saveFailureTold = true;
        notice("the settings could not be saved to " + settings->fileName().toStdString() +
               "; this run's changes to them will be lost");
    }
    return false;
}

} // namespace vk
