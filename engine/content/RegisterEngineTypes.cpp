#include "engine/content/RegisterEngineTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/path/PathCreator.h"

namespace Engine
{
void RegisterEngineTypes(TypeRegistry& registry)
{
    // One line per engine type that content can name; enums need no entry,
    // their names travel with the fields that use them.
    registry.Register<PathCreator>();
}
} // namespace Engine
