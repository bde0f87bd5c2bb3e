/*
 * Pairs each lose cause with a text name in the type registry, beside its numeric value.
 */
#include "game/progression/LoseCause.h"

#include "engine/content/TypeRegistry.h"

void Describe(Engine::EnumBuilder<LoseCause>& type)
{
    type.Name("LoseCause")
        .Value("Killed", LoseCause::Killed)
        .Value("CitizenDead", LoseCause::CitizenDead)
        .Value("SuitcaseEscaped", LoseCause::SuitcaseEscaped);
}
