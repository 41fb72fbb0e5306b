/*
 * Checks that a callable wrapped by Guarded hands what it throws to the installed error sink
 * instead of letting it escape, and that later guarded calls still run.
 */
#include "handlerguard.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Collects what guarded handlers report while it lives.
class ReportedErrors {
public:
    // Installs a sink that appends each message and keeps the sink it replaced, so tests can nest
    // or follow one another.
    ReportedErrors()
        : previous_(SetHandlerErrorSink([this](const QString &message) { messages << message; }))
    {
    }
    // Restoring the previous sink here keeps the lambda, which captures this object, from being
    // called once the object is gone.
    ~ReportedErrors() { SetHandlerErrorSink(previous_); }
    QStringList messages;

private:
    HandlerErrorSink previous_;
};

TEST(HandlerGuard, ReportsWhatAHandlerThrowsAndCarriesOn)
{
    ReportedErrors errors;
    int after = 0;
    Guarded([] { throw std::runtime_error("List index out of bounds"); })();
    // An int carries no message, so the sink receives the fixed text "Unknown error".
    Guarded([] { throw 7; })();
    Guarded([&] { ++after; })();
    EXPECT_EQ(errors.messages, QStringList({QStringLiteral("List index out of bounds"),
                                            QStringLiteral("Unknown error")}));
    EXPECT_EQ(after, 1);
}

} // namespace
