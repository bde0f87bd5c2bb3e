#include "engine/content/RegisterEngineTypes.h"

#include "engine/content/TypeRegistry.h"

namespace Engine
{
void RegisterEngineTypes(TypeRegistry& registry)
{
    // Engine components register here as they gain content fields, e.g.
    // registry.Register<BoxCollider>();
    (void)registry;
}
} // namespace Engine
