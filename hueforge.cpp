// Hueforge: the material editor's entry point.
#include "aboutbox.h"
#include "application.h"
#include "editorarguments.h"
#include "tintmark1x_xx.h"

#include <QFile>
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

namespace {

hueforge::EditorArguments ReadArguments(int argc, char **argv)
{
    return hueforge::ParseEditorArguments(std::vector<std::string_view>(argv + 1, argv + argc));
}

} // namespace

int main(int argc, char **argv)
{
    // Help and version need no display, so they are answered before the toolkit starts.
    const hueforge::EditorArguments early = ReadArguments(argc, argv);
    if (early.What == hueforge::EditorArguments::Action::Help) {
        std::cout << hueforge::EditorUsage;
        return 0;
    }
    if (early.What == hueforge::EditorArguments::Action::Version) {
        std::cout << hueforge::EditorVersionLine() << '\n';
        return 0;
    }

    // The application takes the toolkit's own options out of argv; the rest is ours.
    HueforgeApplication app(argc, argv);
    const hueforge::EditorArguments arguments = ReadArguments(argc, argv);
    if (arguments.What == hueforge::EditorArguments::Action::UsageError) {
        std::cerr << "hueforge: " << arguments.Error << '\n' << hueforge::EditorUsage;
        return hueforge::EditorExitUsage;
    }
    try {
        TForm1 Form1;
        TAboutForm AboutForm(&Form1);
        Form1.SetAboutBox(&AboutForm);
        Form1.show();
        if (!arguments.File.empty())
            Form1.OpenModelFile(QFile::decodeName(QByteArray::fromStdString(arguments.File)));
        app.exec();
    } catch (const std::exception &error) {
        HueforgeApplication::ShowError(QString::fromLocal8Bit(error.what()));
    }
    return 0;
}
