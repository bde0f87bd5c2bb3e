/*
 * Registers the level states with the engine, pairing each enumerator with its text name.
 */
#include "game/progression/GameState.h"

#include "engine/content/TypeRegistry.h"

void Describe(Engine::EnumBuilder<GameState>& type)
{
    type.Name("GameState")
        .Value("Initial", GameState::Initial)
        .Value("InGame", GameState::InGame)
        .Value("Lose", GameState::Lose)
        .Value("Win", GameState::Win);
}
