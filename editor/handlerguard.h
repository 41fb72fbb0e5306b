#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <type_traits>

// An error a handler reports as its result: the general error box shows its message.
struct HandlerError {
    QString Message;
};
// What a handler that can fail returns: nothing when it did its work.
using HandlerResult = std::optional<HandlerError>;

// Runs an event handler where the toolkit calls it. The error the handler returns (when it
// returns a HandlerResult) goes to `showError`. An exception the handler throws, which none
// does on purpose, ends here too: `showError` gets its message, and the program carries on.
// So no exception ever unwinds through the toolkit's own frames, which are not built for it.
template <class Handler, class ShowError>
void RunHandler(const Handler &handler, const ShowError &showError)
{
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<const Handler &>>) {
            handler();
        } else if (const HandlerResult error = handler()) {
            showError(error->Message);
        }
    } catch (const std::exception &error) {
        showError(QString::fromUtf8(error.what()));
    } catch (...) {
        showError(QStringLiteral("Unknown error"));
    }
}
