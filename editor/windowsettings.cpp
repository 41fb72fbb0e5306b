/*
 * Wraps the QSettings that OpenSettingsStore opens. Values are read back as text, and numbers are
 * parsed from that text. Close syncs the store, checks its status and drops it, after which Set
 * does nothing and Close returns nothing.
 */
#include "windowsettings.h"

#include "settingsstore.h"
#include "settingstext.h"

#include <QSettings>
#include <stdexcept>

WindowSettings::WindowSettings() : store_(OpenSettingsStore()) {}

WindowSettings::~WindowSettings() = default;

QString WindowSettings::Text(const QString &name, const QString &fallback) const
{
    const QVariant value = store_->value(name);
    if (!value.isValid())
        return fallback;
    // A stored value of any other type is refused, not converted by toString.
    if (value.typeId() != QMetaType::QString)
        throw std::runtime_error(
            QStringLiteral("Invalid data type for '%1'").arg(name).toStdString());
    return value.toString();
}

int WindowSettings::Integer(const QString &name, int fallback) const
{
    // A missing value reaches SettingsIntegerOr as empty text, while a value of the wrong type
    // throws from Text instead of falling back.
    return hueforge::SettingsIntegerOr(Text(name, {}).toStdString(), fallback);
}

void WindowSettings::Set(const QString &name, const QString &text)
{
    if (store_)
        store_->setValue(name, text);
}

std::optional<QString> WindowSettings::Close()
{
    if (!store_)
        return std::nullopt;
    store_->sync();
    // The status and file name are read before reset because the store is gone afterwards.
    const bool written = store_->status() == QSettings::NoError;
    const QString where = store_->fileName();
    store_.reset();
    if (!written)
        return QStringLiteral("Could not write the settings to %1").arg(where);
    return std::nullopt;
}
