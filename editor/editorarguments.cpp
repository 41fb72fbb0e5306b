/*
 * Turns the editor's command line into an EditorArguments. The toolkit's parser knows only help
 * and version; any other option becomes a usage error naming the argument as it was typed.
 * Positional arguments yield at most one non-empty file. Help and version take precedence over
 * errors, and any action other than Run drops the file. A second overload converts UTF-8 views so
 * the line can be read before the application exists.
 */
#include "editorarguments.h"

#include "hueforgeversion.h"

#include <QCommandLineParser>

namespace hueforge {
namespace {

// The argument that named the unknown option `name`, as given: "-platform", "--open=x".
QString GivenAs(const QStringList &arguments, const QString &name)
{
    // Words after "--" are positional, so the scan stops there. For the name "style" it matches
    // "-style", "--style" and "--style=x".
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        for (const QString &option :
             {QString(QLatin1Char('-') + name), QString(QLatin1String("--") + name)})
            if (argument == option || argument.startsWith(option + QLatin1Char('=')))
                return argument;
    }
    // When no argument matches, the name is shown with one dash.
    return QLatin1Char('-') + name;
}

} // namespace

EditorArguments ParseEditorArguments(const QStringList &arguments)
{
    QCommandLineParser parser;
    // The toolkit's own options are words after one dash (-platform, -style): each is one
    // option, so none of them reads as a string of one-letter options such as -h.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOption(help);
    parser.addOption(version);
    // The parser skips its first word as the program name, so one is put in front.
    const bool parsed = parser.parse(QStringList{QStringLiteral("hueforge")} + arguments);

    EditorArguments result;
    // An unknown option is reported instead of the parser's own error text, and files are checked
    // only while no error is set.
    if (!parser.unknownOptionNames().isEmpty())
        result.Error = "unknown option '" +
                       GivenAs(arguments, parser.unknownOptionNames().first()).toStdString() + "'";
    else if (!parsed)
        result.Error = parser.errorText().toStdString();
    for (const QString &file : parser.positionalArguments()) {
        if (!result.Error.empty())
            break;
        if (file.isEmpty())
            result.Error = "an empty file name";
        else if (!result.File.empty())
            result.Error =
                "only one file can be opened, '" + file.toStdString() + "' is a second one";
        else
            result.File = file.toStdString();
    }

    // Help takes precedence over version, and both over an error. For example, "--version a b"
    // gives Version even though the second file set Error.
    if (parser.isSet(help))
        result.What = EditorArguments::Action::Help;
    else if (parser.isSet(version))
        result.What = EditorArguments::Action::Version;
    else if (!result.Error.empty())
        result.What = EditorArguments::Action::UsageError;
    // A Help, Version or UsageError result carries no file.
    if (result.What != EditorArguments::Action::Run)
        result.File.clear();
    return result;
}

EditorArguments ParseEditorArguments(const std::vector<std::string_view> &arguments)
{
    QStringList list;
    for (const std::string_view argument : arguments)
        list.append(QString::fromUtf8(argument.data(), qsizetype(argument.size())));
    return ParseEditorArguments(list);
}

std::string EditorVersionLine()
{
    return std::string("hueforge ") + VersionString;
}

} // namespace hueforge
