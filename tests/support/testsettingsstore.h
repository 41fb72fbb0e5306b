#pragma once

#include "settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

namespace hueforge::testing {

// Moves the editor's settings store to a place of the test's own while it lives: a temporary
// folder's Corvane.conf on Linux, a registry key of its own on Windows, removed afterwards. A
// test never reads or changes the user's own settings.
class TestSettingsStore {
public:
    TestSettingsStore()
    {
#ifdef _WIN32
        static int count = 0;
        saved_ = SettingsRegistryKey();
        key_ = QStringLiteral("%1\\%2-%3")
                   .arg(TestsKey)
                   .arg(QCoreApplication::applicationPid())
                   .arg(++count);
        Open()->clear();
        SetSettingsRegistryKey(key_);
#else
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
#endif
    }
    ~TestSettingsStore()
    {
#ifdef _WIN32
        SetSettingsRegistryKey(saved_);
        QSettings tests(TestsKey, QSettings::NativeFormat);
        tests.remove(key_.mid(TestsKey.size() + 1));
        if (tests.childGroups().isEmpty() && tests.childKeys().isEmpty()) {
            QSettings software(QStringLiteral("HKEY_CURRENT_USER\\Software"),
                               QSettings::NativeFormat);
            software.remove(QStringLiteral("Hueforge tests"));
        }
#endif
    }
    TestSettingsStore(const TestSettingsStore &) = delete;
    TestSettingsStore &operator=(const TestSettingsStore &) = delete;

    bool isValid() const
    {
        return folder_.isValid();
    }

    // The whole store as the editor keeps it; its values are under "Tintmarkx/".
    std::unique_ptr<QSettings> Open() const
    {
#ifdef _WIN32
        return std::make_unique<QSettings>(key_, QSettings::NativeFormat);
#else
        return std::make_unique<QSettings>(FilePath(), QSettings::IniFormat);
#endif
    }

    // A value of the section "Tintmarkx" as it is stored now; invalid when there is none.
    QVariant Value(const QString &name) const
    {
        return Open()->value(QStringLiteral("Tintmarkx/") + name);
    }

    // Replaces the store with the settings of an INI text ("[Tintmarkx]\nTop=7\n"). On Windows
    // each value goes into the registry as the editor's own are kept: text, sections as keys.
    void WriteIni(const QByteArray &text) const
    {
#ifdef _WIN32
        const QString ini = folder_.filePath(QStringLiteral("settings.ini"));
#else
        const QString ini = FilePath();
#endif
        QFile file(ini);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text);
        file.close();
#ifdef _WIN32
        const QSettings values(ini, QSettings::IniFormat);
        const auto store = Open();
        store->clear();
        for (const QString &name : values.allKeys())
            store->setValue(name, values.value(name));
#endif
    }

    // Makes every write to the store fail: its file a folder on Linux; on Windows a key that
    // cannot be made (key names have at most 255 characters).
    bool MakeUnwritable() const
    {
#ifdef _WIN32
        SetSettingsRegistryKey(key_ + QLatin1Char('\\') + QString(300, QLatin1Char('x')));
        return true;
#else
        return QDir(folder_.path()).mkpath(QStringLiteral("Corvane.conf"));
#endif
    }

    // The file the store is kept in on Linux.
    QString FilePath() const
    {
        return folder_.filePath(QStringLiteral("Corvane.conf"));
    }

private:
    QTemporaryDir folder_;
#ifdef _WIN32
    inline static const QString TestsKey =
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Hueforge tests");
    QString key_;
    QString saved_;
#endif
};

} // namespace hueforge::testing
