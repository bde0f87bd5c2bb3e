/*
 * Looks up content types by name or by C++ type, and fields and enum names within them. Add enters
 * one TypeInfo address in two maps, which the Find overloads read; FindFor reaches the second
 * through a component's typeid. The maps hold pointers, so a registered TypeInfo must outlive the
 * registry.
 */
#include "engine/content/TypeRegistry.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"

namespace Engine
{
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const
{
    for (const FieldInfo& field : fields)
        if (field.name == fieldName)
            return &field;
    return nullptr;
}

bool TypeInfo::HasRefs() const
{
    for (const FieldInfo& field : fields)
        if (field.codec->HasRefs())
            return true;
    return false;
}

const std::string* EnumInfo::NameOf(long long value) const
{
    // Where two names share a value, the one listed first wins.
    for (const auto& [name, v] : values)
        if (v == value)
            return &name;
    return nullptr;
}

std::string EnumInfo::NameList() const
{
    std::string list;
    for (const auto& [name, value] : values)
    {
        if (!list.empty())
            list += ", ";
        list += name;
    }
    return list;
}

TypeRegistry& TypeRegistry::Global()
{
    static TypeRegistry registry;
    return registry;
}

bool TypeRegistry::Add(const TypeInfo& info)
{
    auto named = _byName.find(info.name);
    if (named != _byName.end())
    {
        // TypeInfoOf keeps one static per type, so an equal address means the same type again.
        if (named->second == &info)
            return true;
        Log::Error("content type name \"{}\" is registered twice, by two different types", info.name);
        return false;
    }
    _byName.emplace(info.name, &info);
    _byType.emplace(info.type, &info);
    return true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const
{
    // The map has no string_view lookup, so a std::string key is built.
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const
{
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindFor(const Component& component) const
{
    return Find(std::type_index(typeid(component)));
}
} // namespace Engine
