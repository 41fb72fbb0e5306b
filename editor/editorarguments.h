#pragma once

#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

namespace hueforge {

// What the editor's command line asks for.
struct EditorArguments {
    enum class Action { Run, Help, Version, UsageError };
    Action What = Action::Run;
    std::string File;  // the model to open at start; empty for none
    std::string Error; // for UsageError: what was wrong, naming the argument
};

// Exit status when the start failed (a stored setting that is not text, ...): the error box
// said why, and the window never opened.
inline constexpr int EditorExitStartFailed = 1;
inline constexpr int EditorExitUsage = 64;

inline constexpr std::string_view EditorUsage =
    "usage: hueforge [FILE]\n"
    "  FILE        a model file to open and scan at start\n"
    "  --help      print this help\n"
    "  --version   print the version\n"
    "  --          take what follows as the file, even when it starts with \"-\"\n"
    "The toolkit's own options (-platform, -style, ...) are accepted as well.\n"
    "exit status: 0, 1 the start failed (an error box said why), 64 bad usage\n";

// Reads the arguments after the program name. "--help" or "-h" and "--version" win over
// anything else on the line; otherwise at most one file and no other option is accepted. An
// unknown option is reported before a file too many.
EditorArguments ParseEditorArguments(const QStringList &arguments);

// The same for arguments as UTF-8 text, read before the application starts.
EditorArguments ParseEditorArguments(const std::vector<std::string_view> &arguments);

// "hueforge " and the version.
std::string EditorVersionLine();

} // namespace hueforge
