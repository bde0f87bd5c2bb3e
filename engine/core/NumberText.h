#pragma once

#include <cstdint>
#include <string>

namespace Engine
{
// The texts the game shows for numbers. Decimal formats round the decimal a
// float stands for (its shortest round-trip text) with halves away from zero,
// so 1.005 shows as "1.01" and 2.5 as "3", as a player reading the number
// expects. A result that rounds to zero has no minus sign. Not-a-number and
// infinities read "NaN", "Infinity" and "-Infinity".
class NumberText
{
public:
    // Shortest text that reads back as the same float: "0.1", "100", "1e+10".
    static std::string Default(float value);
    static std::string Integer(std::int64_t value);
    // Exactly `decimals` digits after the point ("F2": 1.5 -> "1.50"); none and
    // no point for 0.
    static std::string Fixed(float value, int decimals);
    // At most `decimals` digits, trailing zeros and a bare point dropped
    // ("0.##": 1.5 -> "1.5", 2 -> "2").
    static std::string UpToDecimals(float value, int decimals);

    // The most digits after the point the formats give.
    static constexpr int MaxDecimals = 15;
};
} // namespace Engine
