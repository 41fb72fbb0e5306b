/*
 * Sets up the application object: the compiled-in program icon as the window icon, an error sink
 * for handler errors, and a notify override that runs every event dispatch through RunHandler. An
 * exception escaping any handler therefore becomes an error box, and the event loop continues.
 * Error boxes are captioned with the title derived from the executable's path.
 */
#include "application.h"

#include "aboutbox.h"
#include "handlerguard.h"
#include "settingstext.h"
#include "windowdialogs.h"

#include <QIcon>

HueforgeApplication::HueforgeApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setWindowIcon(AboutBox::ApplicationIcon());
    SetHandlerErrorSink([](const QString &message) { ShowError(message); });
}

bool HueforgeApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    // handled stays false when the dispatch throws, so the event counts as not handled.
    RunHandler([&] { handled = QApplication::notify(receiver, event); },
               [](const QString &message) { ShowError(message); });
    return handled;
}

QString HueforgeApplication::Title()
{
    return QString::fromStdString(
        hueforge::ApplicationTitleFromPath(applicationFilePath().toStdString()));
}

void HueforgeApplication::ShowError(const QString &message)
{
    WindowDialogs dialogs;
    // activeWindow can be null, so the box may have no owner.
    ShowError(message, dialogs, activeWindow());
}

void HueforgeApplication::ShowError(const QString &message, WindowDialogs &dialogs, QWidget *owner)
{
    dialogs.ShowError(owner, Title(), message + QLatin1Char('.'));
}
