#pragma once

#include <QString>
#include <memory>
#include <optional>

class QSettings;

// The main window's values in the settings store, each kept as text. Open from construction
// until Close.
class WindowSettings {
public:
    WindowSettings();
    ~WindowSettings();

    // The stored text, or `fallback` when the value is missing. Throws std::runtime_error
    // "Invalid data type for 'NAME'" when the stored value is not text.
    QString Text(const QString &name, const QString &fallback) const;
    // The stored text's number, or `fallback` when it is missing or no whole number.
    int Integer(const QString &name, int fallback) const;
    // Stores the text; nothing once closed.
    void Set(const QString &name, const QString &text);

    // Writes the store out and closes it. The error's message when it could not be written;
    // nothing when it was written or was closed already.
    std::optional<QString> Close();

private:
    std::unique_ptr<QSettings> store_;
};
