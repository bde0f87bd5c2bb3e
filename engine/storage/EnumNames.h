#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace Engine
{
// One value of an enumeration and the name it is stored under.
template <typename E> struct EnumName
{
    E value;
    std::string_view name;
};

// Specialised next to an enumeration that is saved by name:
//
//   template <> struct Engine::EnumNames<WeaponCategory>
//   {
//       static constexpr std::string_view typeName = "WeaponCategory";
//       static constexpr std::array<Engine::EnumName<WeaponCategory>, 4> values{{{WeaponCategory::Sniper,
//       "Sniper"}, ...}};
//   };
//
// Names rather than numbers keep saves readable and let values be reordered.
template <typename E> struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires
{
    EnumNames<E>::typeName;
    EnumNames<E>::values;
};

// The stored name of a value; empty for a value outside the table.
template <NamedEnum E> constexpr std::string_view EnumToName(E value)
{
    for (const auto& entry : EnumNames<E>::values)
        if (entry.value == value)
            return entry.name;
    return {};
}

// The value stored under a name (case-sensitive), or nothing.
template <NamedEnum E> constexpr std::optional<E> EnumFromName(std::string_view name)
{
    for (const auto& entry : EnumNames<E>::values)
        if (entry.name == name)
            return entry.value;
    return std::nullopt;
}
} // namespace Engine
