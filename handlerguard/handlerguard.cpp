/*
 * Keeps one process-wide sink for handler errors behind a mutex, so any thread may replace it or
 * report through it.
 */
#include "handlerguard.h"

#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>

namespace {

QMutex sinkLock;
HandlerErrorSink &Sink()
{
    static HandlerErrorSink sink;
    return sink;
}

} // namespace

HandlerErrorSink SetHandlerErrorSink(HandlerErrorSink sink)
{
    QMutexLocker lock(&sinkLock);
    return std::exchange(Sink(), std::move(sink));
}

void ReportHandlerError(const QString &message)
{
    // The sink is copied under the lock and called after release, so a sink that reports or
    // replaces the sink cannot deadlock.
    HandlerErrorSink sink;
    {
        QMutexLocker lock(&sinkLock);
        sink = Sink();
    }
    if (sink)
        sink(message);
    else
        qWarning("%s", qUtf8Printable(message));
}
