/*
 * Registers the names that content uses for the two zones.
 */
#include "game/combat/BodyPart.h"

#include "engine/content/TypeRegistry.h"

void Describe(Engine::EnumBuilder<BodyPart>& type)
{
    type.Name("BodyPart").Value("Body", BodyPart::Body).Value("Head", BodyPart::Head);
}
