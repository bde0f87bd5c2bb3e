/*
 * Floats sit in a vector of name and value pairs searched from the front. SetFloat overwrites a
 * match or appends, so a name occurs at most once.
 */
#include "engine/render/Material.h"

namespace Engine
{
void Material::SetFloat(std::string_view property, float value)
{
    for (auto& [name, v] : _floats)
        if (name == property)
        {
            v = value;
            return;
        }
    // The name is copied, so the caller's view may expire.
    _floats.emplace_back(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float fallback) const
{
    for (const auto& [name, v] : _floats)
        if (name == property)
            return v;
    return fallback;
}

bool Material::HasProperty(std::string_view property) const
{
    for (const auto& [name, v] : _floats)
        if (name == property)
            return true;
    return false;
}
} // namespace Engine
