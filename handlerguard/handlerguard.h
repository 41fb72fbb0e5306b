#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>

// Every handler the toolkit calls in our windows and controls runs through this guard: an
// exception it throws ends here, is turned into a message and reported, and the program
// carries on. So no exception ever unwinds through the toolkit's own frames, which are not
// built for it.

// Runs `handler`; an exception it throws goes to `showError` as the error's message.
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
template <class Object> auto Guarded(Object *object, void (Object::*member)())
{
    return Guarded([object, member] { (object->*member)(); });
}
