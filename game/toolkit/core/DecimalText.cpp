/*
 * Parses a whole text as one int: it trims blanks at both ends, drops a plus sign and requires the
 * rest to be used up, so " +42\n" gives 42.
 */
#include "game/toolkit/core/DecimalText.h"

#include <charconv>

namespace Korrin::KorrinToolKit::Runtime
{
std::optional<int> DecimalText::ParseInt(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus sign, so the plus is removed first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing characters: "12px" stops after 12 and gives no number. The
    // error test refuses texts without digits and overflow such as "2147483648".
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
} // namespace Korrin::KorrinToolKit::Runtime
