#pragma once

namespace Engine
{
class TypeRegistry;

// Makes the render components known to content by name.
void RegisterRenderTypes(TypeRegistry& registry);
} // namespace Engine
