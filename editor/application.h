#pragma once

#include <QApplication>

class WindowDialogs;

// The application object with the general error handler: an error escaping an event
// handler is shown in an error box captioned with the application title, and the event
// loop goes on. Handlers catch their errors where they are called (handlerguard.h); this is
// the last resort.
class HueforgeApplication : public QApplication {
    Q_OBJECT
public:
    HueforgeApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The executable's file name, cut before its first ".", capitalised: "Hueforge".
    static QString Title();
    // The general error box: the message followed by ".", captioned with the title, owned by
    // the active window.
    static void ShowError(const QString &message);
    // The same box, shown through `dialogs` and owned by `owner`.
    static void ShowError(const QString &message, WindowDialogs &dialogs, QWidget *owner);
};
