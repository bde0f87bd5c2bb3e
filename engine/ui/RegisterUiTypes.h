#pragma once

namespace Engine
{
class TypeRegistry;

// Makes the UI widgets known to content by name.
void RegisterUiTypes(TypeRegistry& registry);
} // namespace Engine
