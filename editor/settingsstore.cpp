/*
 * Opens the per-user settings store and enters its "Tintmarkx" group before handing it back; on
 * Windows the store sits at a registry key kept in a function-local static, which tests may
 * replace.
 */
#include "settingsstore.h"

#include <QSettings>

namespace {

QString &RegistryKey()
{
    static QString key = QStringLiteral("HKEY_CURRENT_USER\\Software\\Corvane");
    return key;
}

} // namespace

std::unique_ptr<QSettings> OpenSettingsStore()
{
#ifdef _WIN32
    auto store = std::make_unique<QSettings>(RegistryKey(), QSettings::NativeFormat);
#else
    // $XDG_CONFIG_HOME/Corvane.conf
    auto store = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QStringLiteral("Corvane"));
#endif
    store->beginGroup(QStringLiteral("Tintmarkx"));
    return store;
}

QString SettingsRegistryKey()
{
    return RegistryKey();
}

void SetSettingsRegistryKey(const QString &key)
{
    // Stores opened before this call keep their old key; only later OpenSettingsStore calls use
    // the new one.
    RegistryKey() = key;
}
