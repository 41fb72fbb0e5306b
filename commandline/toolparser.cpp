#include "toolparser.h"

namespace hueforge {

std::vector<std::string> ToolOperands::All() const
{
    std::vector<std::string> all = BeforeEnd;
    all.insert(all.end(), AfterEnd.begin(), AfterEnd.end());
    return all;
}

void PrepareToolParser(CLI::App &parser)
{
    parser.set_help_flag();
    parser.allow_extras();
    parser.allow_windows_style_options(false);
    parser.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

Parsed<ToolOperands> ParseToolArguments(CLI::App &parser, const std::vector<std::string> &arguments)
{
    using Result = Parsed<ToolOperands>;
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        parser.parse(reversed);
    } catch (const CLI::ArgumentMismatch &error) {
        // An option takes the next argument whatever it is, so only the last one can lack it
        // ("--select" or "--select=" at the end).
        const std::string name = arguments.empty()
                                     ? std::string()
                                     : arguments.back().substr(0, arguments.back().find('='));
        const CLI::Option *option = parser.get_option_no_throw(name);
        if (!option)
            return Result::Fail(error.what());
        return Result::Fail(name + " needs " + option->get_description());
    } catch (const CLI::ParseError &error) {
        return Result::Fail(error.what());
    }
    // What the parser did not take comes back in order, with the first "--" kept in its place.
    ToolOperands operands;
    bool ended = false;
    for (std::string &argument : parser.remaining()) {
        if (ended) {
            operands.AfterEnd.push_back(std::move(argument));
        } else if (argument == "--") {
            ended = true;
        } else if (argument.size() > 1 && argument.starts_with('-')) {
            return Result::Fail("unknown option '" + argument + "'");
        } else {
            operands.BeforeEnd.push_back(std::move(argument));
        }
    }
    return {std::move(operands), {}};
}

} // namespace hueforge
