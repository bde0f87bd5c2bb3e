/*
 * Registers the character skins with the type registry, pairing each name that content may write
 * with its enum value.
 */
#include "game/bots/CharacterSkin.h"

#include "engine/content/TypeRegistry.h"

namespace Skins
{
void Describe(Engine::EnumBuilder<CharacterSkin>& type)
{
    type.Name("CharacterSkin")
        .Value("Capitan", CharacterSkin::Capitan)
        .Value("Cameraman", CharacterSkin::Cameraman)
        .Value("Zorbel", CharacterSkin::Zorbel)
        .Value("Woman1", CharacterSkin::Woman1)
        .Value("Woman2", CharacterSkin::Woman2);
}
} // namespace Skins
