/*
 * Registers the bot kinds with the type registry under the names that content uses.
 */
#include "game/bots/BotType.h"

#include "engine/content/TypeRegistry.h"

void Describe(Engine::EnumBuilder<BotType>& type)
{
    type.Name("BotType")
        .Value("Enemy", BotType::Enemy)
        .Value("Citizen", BotType::Citizen)
        .Value("Suitcase", BotType::Suitcase)
        .Value("Boss", BotType::Boss);
}
