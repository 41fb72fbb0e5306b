/*
 * Reads stored settings numbers as decimal or prefixed hexadecimal, accepting only a whole match
 * with no partial reads. It also turns the executable's path into a title with its first letter
 * raised, and splits a chosen path into folder and name by the platform's separators.
 */
#include "settingstext.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace hueforge {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::optional<std::int32_t> ParseHexadecimal(std::string_view digits)
{
    // More than eight digits cannot fit 32 bits. Empty digits fail here, and from_chars takes no
    // sign for an unsigned type, so "$-1" gives nothing.
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    const auto *end = digits.data() + digits.size();
    const auto [ptr, error] = std::from_chars(digits.data(), end, value, 16);
    if (error != std::errc() || ptr != end)
        return std::nullopt;
    // The conversion wraps modulo 2^32: "FFFFFFFF" reads as 4294967295 and becomes -1, and
    // "80000000" becomes -2147483648.
    return std::int32_t(value);
}

std::optional<std::int32_t> ParseDecimal(std::string_view text)
{
    // from_chars takes a leading "-" itself but not "+".
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // Without this check, "+-5" would reach from_chars as "-5" and be accepted.
        if (text.starts_with('-'))
            return std::nullopt;
    }
    std::int32_t value = 0;
    const auto *end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value, 10);
    // A value outside the 32-bit range fails with result_out_of_range. Any trailing character, a
    // blank included, leaves ptr short of end.
    if (error != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::int32_t> ParseSettingsInteger(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    // A matched prefix commits to hexadecimal, so "x12" gives 18 and "xZ" gives nothing instead of
    // being tried as decimal.
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix))
            return ParseHexadecimal(text.substr(prefix.size()));
    }
    return ParseDecimal(text);
}

std::int32_t SettingsIntegerOr(std::string_view text, std::int32_t fallback)
{
    return ParseSettingsInteger(text).value_or(fallback);
}

std::string ApplicationTitleFromPath(std::string_view executablePath)
{
    const auto slash = executablePath.find_last_of("/\\");
    std::string_view name =
        slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
    // The name is cut at its first dot, so "my.tool.bin" gives "my", and a name starting with a
    // dot gives the empty title.
    name = name.substr(0, name.find('.'));
    std::string title(name);
    if (!title.empty())
        title.front() = char(std::toupper(static_cast<unsigned char>(title.front())));
    std::transform(title.begin() + std::min<std::size_t>(1, title.size()), title.end(),
                   title.begin() + std::min<std::size_t>(1, title.size()),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return title;
}

ChosenPathParts SplitChosenPath(std::string_view path, PathStyle style)
{
    // With the Windows style the drive colon also separates: "C:pic.png" splits into "C:" and
    // "pic.png". A path ending in a separator gives an empty name.
    const auto cut = path.find_last_of(style == PathStyle::Windows ? "/\\:" : "/");
    if (cut == std::string_view::npos)
        return {{}, std::string(path)};
    return {std::string(path.substr(0, cut + 1)), std::string(path.substr(cut + 1))};
}

} // namespace hueforge
