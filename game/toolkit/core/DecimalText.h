#pragma once

#include <optional>
#include <string_view>

namespace Korrin::KorrinToolKit::Runtime
{
// Reading whole numbers out of bus values and remote configuration texts.
class DecimalText
{
public:
    // A decimal integer with an optional sign, surrounding blanks allowed;
    // anything else, or a number beyond 32 bits, is no number.
    static std::optional<int> ParseInt(std::string_view text);
};
} // namespace Korrin::KorrinToolKit::Runtime
