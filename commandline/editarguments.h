#pragma once

#include "materialedit.h"

#include <string>
#include <vector>

namespace hueforge {

// What the edit tool was asked to do.
struct EditArguments {
    bool Help = false;
    bool Version = false;
    bool DryRun = false;
    bool Backup = true;
    std::vector<MaterialSelector> Selectors;
    std::vector<FieldEdit> Edits;
    std::string ApplyDocument; // the --apply document's path; empty for field edits
    std::vector<std::string> Files;
};

// Reads the arguments after the program name. An argument of the form NAME=VALUE,
// NAME+=VALUE or NAME-=VALUE whose NAME is a plain word is a field edit; anything else that
// does not start with "-" is a file, and so is everything after "--".
Parsed<EditArguments> ParseEditArguments(const std::vector<std::string> &arguments);

} // namespace hueforge
