/*
 * Parses the edit tool's command line with a CLI11 parser set up by the shared tool helpers, then
 * sorts the operands into field edits and files. The checks that follow keep two modes apart:
 * --apply with one edits document and one file, or at least one --select and one FIELD=VALUE over
 * any number of files. --help and --version skip those checks.
 */
#include "editarguments.h"

#include "toolparser.h"

#include <algorithm>

namespace hueforge {
namespace {

// "Diffuse+=5" gives the name "Diffuse" once the '+' is dropped, so it is an edit; "./a=1.mdl" has
// '.' and '/' in its name and "=5" has none, so both are files.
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

} // namespace

Parsed<EditArguments> ParseEditArguments(const std::vector<std::string> &arguments)
{
    using Result = Parsed<EditArguments>;
    EditArguments parsed;
    // Read as a flag and turned into Backup after parsing, so Backup stays true unless --no-backup
    // is given.
    bool noBackup = false;
    std::vector<std::string> selectors, documents;
    CLI::App parser;
    PrepareToolParser(parser);
    parser.add_flag("--help,-h", parsed.Help);
    parser.add_flag("--version", parsed.Version);
    parser.add_flag("--dry-run", parsed.DryRun);
    parser.add_flag("--no-backup", noBackup);
    // Each --select and --apply takes exactly the one argument after it.
    parser.add_option("--select", selectors, "a selector")
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    // TakeAll keeps every --apply given, so a second one reaches the count check below instead of
    // replacing the first.
    parser.add_option("--apply", documents, "one edits document")
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);

    auto operands = ParseToolArguments(parser, arguments);
    if (!operands)
        return Result::Fail(operands.Error);
    parsed.Backup = !noBackup;
    for (const std::string &text : selectors) {
        auto selector = ParseSelector(text);
        if (!selector)
            return Result::Fail(selector.Error);
        parsed.Selectors.push_back(std::move(*selector.Value));
    }
    // Two or more documents are refused, and so is an empty path, which would look like no --apply
    // at all.
    if (documents.size() > 1 || (documents.size() == 1 && documents.front().empty()))
        return Result::Fail("--apply needs one edits document");
    if (!documents.empty())
        parsed.ApplyDocument = documents.front();
    // Only operands before "--" can be field edits; those after it are files whatever their form.
    for (std::string &argument : operands.Value->BeforeEnd) {
        if (!LooksLikeFieldEdit(argument)) {
            parsed.Files.push_back(std::move(argument));
            continue;
        }
        // An argument shaped like an edit that ParseFieldEdit rejects is an error, never taken as
        // a file name.
        auto edit = ParseFieldEdit(argument);
        if (!edit)
            return Result::Fail(edit.Error);
        parsed.Edits.push_back(*edit.Value);
    }
    for (std::string &file : operands.Value->AfterEnd)
        parsed.Files.push_back(std::move(file));

    // Returned before the file and mode checks, so "--help" alone succeeds; a bad selector or edit
    // has already failed above.
    if (parsed.Help || parsed.Version)
        return {std::move(parsed), {}};
    if (parsed.Files.empty())
        return Result::Fail("no model file given");
    if (!parsed.ApplyDocument.empty()) {
        // The edits come from the document, so any selector or field edit given with it is
        // refused.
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
