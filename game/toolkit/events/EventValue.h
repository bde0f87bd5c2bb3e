#pragma once

#include "sdk/AdInfo.h"
#include "sdk/ErrorInfo.h"
#include "sdk/Reward.h"

#include <string>
#include <variant>

namespace Korrin::KorrinToolKit::Runtime
{
// The untyped value a bus event carries: nothing, an integer, a text, or one
// of the ad SDK's records. Listeners only ever read its text.
class EventValue
{
public:
    using Storage = std::variant<std::monostate, int, std::string, Sdk::AdInfo, Sdk::ErrorInfo, Sdk::Reward>;

    EventValue() = default;
    EventValue(int value) : _value(value) {}
    EventValue(std::string value) : _value(std::move(value)) {}
    EventValue(const char* value) : _value(std::string(value)) {}
    EventValue(Sdk::AdInfo value) : _value(std::move(value)) {}
    EventValue(Sdk::ErrorInfo value) : _value(std::move(value)) {}
    EventValue(Sdk::Reward value) : _value(std::move(value)) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(_value); }
    const Storage& Get() const { return _value; }
    template <typename T> const T* As() const { return std::get_if<T>(&_value); }

    // Texts as they are, integers in decimal, records as a short description,
    // nothing as an empty text.
    std::string ToString() const;

private:
    Storage _value;
};
} // namespace Korrin::KorrinToolKit::Runtime
