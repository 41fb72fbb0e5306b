#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

// Every handler the toolkit calls in our windows and controls runs through this guard: an
// exception it throws ends here, is turned into a message and reported, and the program
// carries on. So no exception ever unwinds through the toolkit's own frames, which are not
// built for it.

// An error a handler reports as a value: the general error handler shows Message followed
// by a full stop.
struct HandlerError {
    QString Message;
};

// What a handler returns: nothing when it did its work, else the error to show.
using HandlerResult = std::optional<HandlerError>;

// Runs `handler`. The error it returns (when it returns a HandlerResult) goes to `showError`;
// so does the message of an exception it throws, which none does on purpose.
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

// Where the errors of handlers without a window of their own go: the application sets the
// general error box once; until then (and in tests that set nothing) they are logged as
// warnings. Returns the sink it replaces.
using HandlerErrorSink = std::function<void(const QString &message)>;
HandlerErrorSink SetHandlerErrorSink(HandlerErrorSink sink);
void ReportHandlerError(const QString &message);

// Runs `handler`, reporting an exception through the process's sink.
template <class Handler> void RunHandler(const Handler &handler)
{
    RunHandler(handler, ReportHandlerError);
}

// `handler` as a slot for connect() that runs it guarded; it takes no arguments of the signal.
template <class Handler> auto Guarded(Handler handler)
{
    return [handler = std::move(handler)] { RunHandler(handler); };
}

// A member function as such a slot.
template <class Object, class Result> auto Guarded(Object *object, Result (Object::*member)())
{
    return Guarded([object, member] { return (object->*member)(); });
}
