#pragma once

#include <QString>
#include <exception>

// Runs an event handler where the toolkit calls it. An exception the handler throws ends
// here: `showError` gets the error's message, and the program carries on. So no exception
// ever unwinds through the toolkit's own frames, which are not built for it.
template <class Handler, class ShowError>
void RunHandler(const Handler &handler, const ShowError &showError)
{
    try {
        handler();
    } catch (const std::exception &error) {
        showError(QString::fromUtf8(error.what()));
    } catch (...) {
        showError(QStringLiteral("Unknown error"));
    }
}
