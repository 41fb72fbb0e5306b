#include "editarguments.h"

#include <algorithm>

namespace hueforge {
namespace {

bool LooksLikeFieldEdit(std::string_view argument)
{
    const auto equals = argument.find('=');
    if (equals == std::string_view::npos)
        return false;
    std::string_view name = argument.substr(0, equals);
    if (name.ends_with('+') || name.ends_with('-'))
        name.remove_suffix(1);
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// The value of an option given as "--name VALUE" or "--name=VALUE".
std::optional<std::string> OptionValue(const std::vector<std::string> &arguments, std::size_t &i,
                                       std::string_view name)
{
    const std::string_view argument = arguments[i];
    if (argument == name)
        return ++i < arguments.size() ? std::optional(arguments[i]) : std::nullopt;
    return std::string(argument.substr(name.size() + 1));
}

bool IsOption(std::string_view argument, std::string_view name)
{
    return argument == name || (argument.size() > name.size() && argument.starts_with(name) &&
                                argument[name.size()] == '=');
}

} // namespace

Parsed<EditArguments> ParseEditArguments(const std::vector<std::string> &arguments)
{
    using Result = Parsed<EditArguments>;
    EditArguments parsed;
    bool onlyFiles = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (onlyFiles) {
            parsed.Files.emplace_back(argument);
        } else if (argument == "--") {
            onlyFiles = true;
        } else if (argument == "--help" || argument == "-h") {
            parsed.Help = true;
        } else if (argument == "--version") {
            parsed.Version = true;
        } else if (argument == "--dry-run") {
            parsed.DryRun = true;
        } else if (argument == "--no-backup") {
            parsed.Backup = false;
        } else if (IsOption(argument, "--select")) {
            const auto value = OptionValue(arguments, i, "--select");
            if (!value)
                return Result::Fail("--select needs a selector");
            auto selector = ParseSelector(*value);
            if (!selector)
                return Result::Fail(selector.Error);
            parsed.Selectors.push_back(std::move(*selector.Value));
        } else if (IsOption(argument, "--apply")) {
            const auto value = OptionValue(arguments, i, "--apply");
            if (!value || value->empty() || !parsed.ApplyDocument.empty())
                return Result::Fail("--apply needs one edits document");
            parsed.ApplyDocument = *value;
        } else if (argument.size() > 1 && argument.starts_with('-')) {
            return Result::Fail("unknown option '" + std::string(argument) + "'");
        } else if (LooksLikeFieldEdit(argument)) {
            auto edit = ParseFieldEdit(argument);
            if (!edit)
                return Result::Fail(edit.Error);
            parsed.Edits.push_back(*edit.Value);
        } else {
            parsed.Files.emplace_back(argument);
        }
    }
    if (parsed.Help || parsed.Version)
        return {std::move(parsed), {}};
    if (parsed.Files.empty())
        return Result::Fail("no model file given");
    if (!parsed.ApplyDocument.empty()) {
        if (!parsed.Selectors.empty() || !parsed.Edits.empty())
            return Result::Fail("--apply takes no --select and no FIELD=VALUE");
        if (parsed.Files.size() != 1)
            return Result::Fail("--apply edits one model file");
        return {std::move(parsed), {}};
    }
    if (parsed.Selectors.empty())
        return Result::Fail("no --select given: say which materials to edit");
    if (parsed.Edits.empty())
        return Result::Fail("no FIELD=VALUE given: say what to change");
    return {std::move(parsed), {}};
}

} // namespace hueforge
