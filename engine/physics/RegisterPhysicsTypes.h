#pragma once

namespace Engine
{
class TypeRegistry;

// The colliders and the rigid body, for content.
void RegisterPhysicsTypes(TypeRegistry& registry);
} // namespace Engine
