/*
 * Ties each animation set to the name content writes for it, so a set missing here has no name.
 */
#include "game/bots/AnimationType.h"

#include "engine/content/TypeRegistry.h"

void Describe(Engine::EnumBuilder<AnimationType>& type)
{
    type.Name("AnimationType")
        .Value("Simple", AnimationType::Simple)
        .Value("WithWeapon", AnimationType::WithWeapon)
        .Value("Suitcase", AnimationType::Suitcase)
        .Value("Scared", AnimationType::Scared);
}
