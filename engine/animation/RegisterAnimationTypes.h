#pragma once

namespace Engine
{
class TypeRegistry;

// Makes the animation components nameable in content ("Animator",
// "LookAtConstraint"). Called once at start-up with the other engine types.
void RegisterAnimationTypes(TypeRegistry& registry);
} // namespace Engine
