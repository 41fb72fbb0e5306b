// Hueforge: the material editor's entry point.
#include "aboutbox.h"
#include "application.h"
#include "commandline.h"
#include "editorarguments.h"
#include "mainwindow.h"
#include "parentconsole.h"

#include <QStringList>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

hueforge::EditorArguments ReadArguments(const std::vector<std::string> &arguments)
{
    return hueforge::ParseEditorArguments(
        std::vector<std::string_view>(arguments.begin(), arguments.end()));
}

// The few lines printed from the command line go to the console the program was started
// from, in the same bytes on every system.
void PrepareToPrint()
{
    hueforge::AttachParentConsole();
    hueforge::PrepareStandardStreams();
}

} // namespace

int main(int argc, char **argv)
{
    // Help and version need no display, so they are answered before the toolkit starts.
    const hueforge::EditorArguments early =
        ReadArguments(hueforge::CommandLineArguments(argc, argv));
    if (early.What == hueforge::EditorArguments::Action::Help) {
        PrepareToPrint();
        std::cout << hueforge::EditorUsage << std::flush;
        return 0;
    }
    if (early.What == hueforge::EditorArguments::Action::Version) {
        PrepareToPrint();
        std::cout << hueforge::EditorVersionLine() << '\n' << std::flush;
        return 0;
    }

    // The application takes the toolkit's own options out of the arguments; the rest is ours.
    // Qt reads them as UTF-16 on Windows, so a model named in any script arrives whole
    // whatever the code page.
    HueforgeApplication app(argc, argv);
    const hueforge::EditorArguments arguments =
        hueforge::ParseEditorArguments(QCoreApplication::arguments().mid(1));
    if (arguments.What == hueforge::EditorArguments::Action::UsageError) {
        PrepareToPrint();
        std::cerr << "hueforge: " << arguments.Error << '\n' << hueforge::EditorUsage << std::flush;
        return hueforge::EditorExitUsage;
    }
    try {
        MainWindow mainWindow;
        AboutBox aboutBox(&mainWindow);
        mainWindow.SetAboutBox(&aboutBox);
        mainWindow.show();
        if (!arguments.File.empty())
            mainWindow.OpenModelFile(QString::fromStdString(arguments.File));
        app.exec();
    } catch (const std::exception &error) {
        // The start failed: the box says why, the exit status that it failed.
        HueforgeApplication::ShowError(QString::fromUtf8(error.what()));
        return hueforge::EditorExitStartFailed;
    }
    return 0;
}
