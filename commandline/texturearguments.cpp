/*
 * Parses hueforge-texture's command line with the shared tool parser. Unless help or version was
 * asked, it then checks that exactly two operands and an output file were given.
 */
#include "texturearguments.h"

#include "toolparser.h"

namespace hueforge {

Parsed<TextureArguments> ParseTextureArguments(const std::vector<std::string> &arguments)
{
    using Result = Parsed<TextureArguments>;
    TextureArguments parsed;
    std::string livery;
    CLI::App parser;
    PrepareToolParser(parser);
    parser.add_flag("--help,-h", parsed.Help);
    parser.add_flag("--version", parsed.Version);
    parser.add_option("-o", parsed.Output, "the PNG file to write");
    // The option pointer tells an empty --livery apart from no --livery at all, so Livery stays
    // unset only when the option is absent.
    const CLI::Option *liveryGiven = parser.add_option("--livery", livery, "a livery");
    parser.add_option("--simulator", parsed.Simulator, "a folder");

    const auto operands = ParseToolArguments(parser, arguments);
    if (!operands)
        return Result::Fail(operands.Error);
    if (liveryGiven->count() > 0)
        parsed.Livery = livery;
    // Help or version returns before the operand and -o checks, so neither is required then.
    if (parsed.Help || parsed.Version)
        return {std::move(parsed), {}};
    const std::vector<std::string> given = operands.Value->All();
    if (given.size() != 2)
        return Result::Fail("a MODEL and a TEXTURE are needed, " + std::to_string(given.size()) +
                            " given");
    if (parsed.Output.empty())
        return Result::Fail("-o needs the PNG file to write");
    parsed.Model = given[0];
    parsed.Texture = given[1];
    return {std::move(parsed), {}};
}

} // namespace hueforge
