#pragma once

#include <QString>
#include <memory>

class QSettings;

// The editor's settings store, opened on its section "Tintmarkx". On Windows it is the
// registry key HKEY_CURRENT_USER\Software\Corvane, the values text (REG_SZ); elsewhere the
// per-user file $XDG_CONFIG_HOME/Corvane.conf (QSettings::setPath moves it).
std::unique_ptr<QSettings> OpenSettingsStore();

// The registry key the store opens on Windows. Tests give it one of their own, as
// QSettings::setPath gives them a folder of their own elsewhere.
QString SettingsRegistryKey();
void SetSettingsRegistryKey(const QString &key);
