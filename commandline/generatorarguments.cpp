/*
 * Parses the generator's arguments with the shared tool parser: two flags anywhere, then OUTPUT
 * and an optional SIZE_MIB, which is checked to be a whole number within the generator's limit.
 */
#include "generatorarguments.h"

#include "toolparser.h"

#include <charconv>

namespace hueforge {

Parsed<GeneratorArguments> ParseGeneratorArguments(const std::vector<std::string> &arguments)
{
    using Result = Parsed<GeneratorArguments>;
    GeneratorArguments parsed;
    CLI::App parser;
    PrepareToolParser(parser);
    parser.add_flag("--p3d", parsed.Prepar3D);
    parser.add_flag("--meshes", parsed.Meshes);
    const auto operands = ParseToolArguments(parser, arguments);
    if (!operands)
        return Result::Fail(operands.Error);
    const std::vector<std::string> given = operands.Value->All();
    // No operand, or three or more, is refused with the same message.
    if (given.empty() || given.size() > 2)
        return Result::Fail("an OUTPUT and at most a SIZE_MIB are needed");
    parsed.Output = given[0];
    if (given.size() == 2) {
        const std::string &text = given[1];
        int value = 0;
        const auto *end = text.data() + text.size();
        const auto [ptr, error] = std::from_chars(text.data(), end, value);
        // from_chars must use all of the text: "12MB" stops early, "0" is below 1 and "1025" is
        // above MaxGeneratedSizeMiB, so each is refused.
        if (text.empty() || error != std::errc() || ptr != end || value < 1 ||
            value > MaxGeneratedSizeMiB)
            return Result::Fail("SIZE_MIB is a whole number from 1 to 1024, not '" + text + "'");
        parsed.SizeMiB = value;
    }
    return {std::move(parsed), {}};
}

} // namespace hueforge
