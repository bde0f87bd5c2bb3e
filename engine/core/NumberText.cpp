#include "engine/core/NumberText.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cmath>

namespace Engine
{
namespace
{
// A finite float as decimal digits: value = 0.digits x 10^pointPosition.
struct Decimal
{
    bool negative = false;
    std::string digits; // no leading zeros; empty for zero
    int pointPosition = 0;
};

const char* NonFiniteText(float value)
{
    if (std::isnan(value))
        return "NaN";
    return value < 0.0f ? "-Infinity" : "Infinity";
}

Decimal ShortestDecimal(float value)
{
    Decimal result;
    result.negative = std::signbit(value);
    float magnitude = std::fabs(value);
    if (magnitude == 0.0f)
        return result;
    char buffer[32];
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    (void)error; // 32 characters always hold a float
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            result.digits.push_back(text[i]);
    // The buffer is not terminated after the text, so read the exponent within it.
    std::size_t exponentStart = e + 1;
    if (text[exponentStart] == '+')
        ++exponentStart;
    int exponent = 0;
    std::from_chars(text.data() + exponentStart, text.data() + text.size(), exponent);
    result.pointPosition = exponent + 1;
    return result;
}

int ClampDecimals(int decimals)
{
    if (decimals >= 0 && decimals <= NumberText::MaxDecimals)
        return decimals;
    Log::Warning("NumberText: {} decimals asked, only 0 to {} are given", decimals, NumberText::MaxDecimals);
    return decimals < 0 ? 0 : NumberText::MaxDecimals;
}

// Rounds to `decimals` places, halves away from zero, and lays the digits
// out as integer part and exactly `decimals` fraction digits.
std::string FixedText(float value, int decimals)
{
    Decimal number = ShortestDecimal(value);
    const int keep = number.pointPosition + decimals; // digits left of the cut
    std::string kept;
    int pointPosition = number.pointPosition;
    if (keep >= static_cast<int>(number.digits.size()))
    {
        kept = number.digits;
    }
    else if (keep >= 0)
    {
        kept = number.digits.substr(0, static_cast<std::size_t>(keep));
        if (number.digits[static_cast<std::size_t>(keep)] >= '5')
        {
            int i = keep - 1;
            for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i)
                kept[static_cast<std::size_t>(i)] = '0';
            if (i >= 0)
                ++kept[static_cast<std::size_t>(i)];
            else
            {
                kept.insert(kept.begin(), '1');
                ++pointPosition;
            }
        }
    }
    // keep < 0: the first dropped digit is a leading zero, so it rounds to 0.

    bool nonZero = kept.find_first_not_of('0') != std::string::npos;
    std::string text;
    if (number.negative && nonZero)
        text.push_back('-');
    auto digitAt = [&](int index) -> char
    {
        if (index < 0 || index >= static_cast<int>(kept.size()))
            return '0';
        return kept[static_cast<std::size_t>(index)];
    };
    if (pointPosition <= 0)
        text.push_back('0');
    for (int i = 0; i < pointPosition; ++i)
        text.push_back(digitAt(i));
    if (decimals > 0)
    {
        text.push_back('.');
        for (int i = 0; i < decimals; ++i)
            text.push_back(digitAt(pointPosition + i));
    }
    return text;
}
} // namespace

std::string NumberText::Default(float value)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    if (value == 0.0f)
        return "0"; // also for -0: a player has no use for a signed zero
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    return std::string(buffer, end);
}

std::string NumberText::Integer(std::int64_t value)
{
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    return std::string(buffer, end);
}

std::string NumberText::Fixed(float value, int decimals)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    return FixedText(value, ClampDecimals(decimals));
}

std::string NumberText::UpToDecimals(float value, int decimals)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    std::string text = FixedText(value, ClampDecimals(decimals));
    if (text.find('.') == std::string::npos)
        return text;
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}
} // namespace Engine
