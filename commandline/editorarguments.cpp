/*
 * Scans the editor's arguments by hand, without a parser library, keeping only the first error
 * found. The action is chosen after the scan in a fixed order: help, then version, then a usage
 * error, else running with the file.
 */
#include "editorarguments.h"

#include "hueforgeversion.h"

namespace hueforge {

EditorArguments ParseEditorArguments(const std::vector<std::string_view> &arguments)
{
    EditorArguments parsed;
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    for (const std::string_view argument : arguments) {
        // A lone "-" is too short to be an option and so is taken as a file name; after "--" every
        // argument is a file, even "-x".
        const bool option = !optionsEnded && argument.size() > 1 && argument.starts_with('-');
        if (option && (argument == "--help" || argument == "-h")) {
            help = true;
        } else if (option && argument == "--version") {
            version = true;
        } else if (option && argument == "--") {
            optionsEnded = true;
        } else if (option) {
            // Only the first error is kept, and scanning goes on, so a later --help still takes
            // priority.
            if (parsed.Error.empty())
                parsed.Error = "unknown option '" + std::string(argument) + "'";
        } else if (argument.empty()) {
            if (parsed.Error.empty())
                parsed.Error = "an empty file name";
        } else if (!parsed.File.empty()) {
            if (parsed.Error.empty())
                parsed.Error =
                    "only one file can be opened, '" + std::string(argument) + "' is a second one";
        } else {
            parsed.File = argument;
        }
    }
    if (help)
        parsed.What = EditorArguments::Action::Help;
    else if (version)
        parsed.What = EditorArguments::Action::Version;
    else if (!parsed.Error.empty())
        parsed.What = EditorArguments::Action::UsageError;
    // The file is cleared for every action but Run: "a.mdl --version" gives Version and an empty
    // File.
    if (parsed.What != EditorArguments::Action::Run)
        parsed.File.clear();
    return parsed;
}

std::string EditorVersionLine()
{
    return std::string("hueforge ") + VersionString;
}

} // namespace hueforge
