#include "handlerguard.h"
#include "numberedit.h"
#include "updownbuttons.h"

#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Collects what guarded handlers report while it lives.
class ReportedErrors {
public:
    ReportedErrors()
        : previous_(SetHandlerErrorSink([this](const QString &message) { messages << message; }))
    {
    }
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
    Guarded([] { throw 7; })();
    Guarded([&] { ++after; })();
    EXPECT_EQ(errors.messages, QStringList({QStringLiteral("List index out of bounds"),
                                            QStringLiteral("Unknown error")}));
    EXPECT_EQ(after, 1);
}

TEST(HandlerGuard, AnErrorBehindAnUpDownStepStopsAtTheControl)
{
    ReportedErrors errors;
    NumberEdit field;
    field.setMax(255);
    UpDownButtons spinner;
    spinner.setAssociate(&field);
    bool failing = true;
    QObject::connect(&field, &QLineEdit::textChanged, [&] {
        if (failing)
            throw std::runtime_error("the receiver failed");
    });
    auto *up = spinner.findChild<QToolButton *>(QStringLiteral("up"));
    ASSERT_NE(up, nullptr);
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(errors.messages, QStringList(QStringLiteral("the receiver failed")));
    failing = false;
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(field.text(), QStringLiteral("2"));
    EXPECT_EQ(errors.messages.size(), 1);
}

} // namespace
