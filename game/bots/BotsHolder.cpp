#include "game/bots/BotsHolder.h"

#include "engine/content/TypeRegistry.h"

namespace Bots
{
void BotsHolder::Describe(Engine::TypeBuilder<BotsHolder>& type)
{
    type.Name("BotsHolder");
}
} // namespace Bots
