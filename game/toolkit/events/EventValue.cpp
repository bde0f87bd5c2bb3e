/*
 * Turns an event's value into text by visiting the variant with one overload per alternative. An
 * integer 42 becomes "42", and an SDK record becomes a bracketed list of its fields.
 */
#include "game/toolkit/events/EventValue.h"

#include <fmt/format.h>

namespace Korrin::KorrinToolKit::Runtime
{
namespace
{
// std::visit needs a call for every alternative, so a type added to Storage without an overload
// here fails to compile.
struct TextOf
{
    // An event without a value gives an empty text, the same as an empty string value; IsEmpty
    // tells them apart.
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(int value) const { return std::to_string(value); }
    std::string operator()(const std::string& value) const { return value; }
    std::string operator()(const Sdk::AdInfo& info) const
    {
        return fmt::format(
            "[AdInfo adUnitIdentifier: {}, adFormat: {}, networkName: {}, placement: {}, revenue: {}]",
            info.adUnitIdentifier, info.adFormat, info.networkName, info.placement, info.revenue);
    }
    std::string operator()(const Sdk::ErrorInfo& error) const
    {
        return fmt::format("[ErrorInfo code: {}, message: {}]", error.code, error.message);
    }
    std::string operator()(const Sdk::Reward& reward) const
    {
        return fmt::format("[Reward label: {}, amount: {}]", reward.label, reward.amount);
    }
};
} // namespace

std::string EventValue::ToString() const
{
    return std::visit(TextOf{}, _value);
}
} // namespace Korrin::KorrinToolKit::Runtime
