/*
 * Parses the list tool's arguments with the shared tool parser. --show and --filter are read as
 * text and range-checked afterwards, so each error quotes what was typed. Then the file count and
 * the pairs of options that cannot go together are checked; with --help or --version only the file
 * count is.
 */
#include "listarguments.h"

#include "toolparser.h"

#include <charconv>

namespace hueforge {
namespace {

// A whole decimal number from low to high.
std::optional<int> Choice(std::string_view text, int low, int high)
{
    // Choice("3", 1, 3) gives 3, while "4", "2x" and "" give nothing: from_chars has to consume
    // all the text and land within the bounds.
    int value = 0;
    const auto *end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

Parsed<ListArguments> ParseListArguments(const std::vector<std::string> &arguments)
{
    using Result = Parsed<ListArguments>;
    ListArguments parsed;
    std::string show, filter, livery;
    CLI::App parser;
    PrepareToolParser(parser);
    parser.add_flag("--help,-h", parsed.Help);
    parser.add_flag("--version", parsed.Version);
    parser.add_flag("--textures", parsed.Textures);
    parser.add_flag("--json", parsed.Json);
    // The option pointers are kept so that count() shows whether each option was given; if not,
    // the defaults in ListArguments stay.
    const CLI::Option *showGiven = parser.add_option("--show", show, "a number from 0 to 2");
    const CLI::Option *filterGiven = parser.add_option("--filter", filter, "a number from 1 to 3");
    const CLI::Option *liveryGiven = parser.add_option("--livery", livery, "a livery");
    parser.add_option("--simulator", parsed.Simulator, "a folder");

    const auto operands = ParseToolArguments(parser, arguments);
    if (!operands)
        return Result::Fail(operands.Error);
    if (showGiven->count() > 0) {
        const auto value = Choice(show, 0, 2);
        if (!value)
            return Result::Fail("--show takes 0, 1 or 2, not '" + show + "'");
        parsed.Show = *value;
    }
    if (filterGiven->count() > 0) {
        const auto value = Choice(filter, 1, 3);
        if (!value)
            return Result::Fail("--filter takes 1, 2 or 3, not '" + filter + "'");
        parsed.Filter = *value;
    }
    // Livery is optional, so an empty --livery "" stays apart from one never given.
    if (liveryGiven->count() > 0)
        parsed.Livery = livery;
    const std::vector<std::string> files = operands.Value->All();
    // Checked before the help and version return, so a second file is an error even with --help.
    if (files.size() > 1)
        return Result::Fail("only one file can be listed, '" + files[1] + "' is a second one");
    if (parsed.Help || parsed.Version)
        return {std::move(parsed), {}};
    if (files.empty())
        return Result::Fail("no model file given");
    parsed.File = files.front();
    if (parsed.File.empty())
        return Result::Fail("an empty file name");
    if (parsed.Json && parsed.Textures)
        return Result::Fail("--json and --textures print different things: choose one");
    // An empty Simulator counts as not given.
    if (!parsed.Json && (parsed.Livery || !parsed.Simulator.empty()))
        return Result::Fail(
            "--livery and --simulator name texture files, which only --json prints");
    return {std::move(parsed), {}};
}

} // namespace hueforge
