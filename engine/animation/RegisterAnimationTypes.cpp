/*
 * Enters the two animation components in the registry it is given and keeps no state itself.
 */
#include "engine/animation/RegisterAnimationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/LookAtConstraint.h"
#include "engine/content/TypeRegistry.h"

namespace Engine
{
void RegisterAnimationTypes(TypeRegistry& registry)
{
    registry.Register<Animator>();
    registry.Register<LookAtConstraint>();
}
} // namespace Engine
