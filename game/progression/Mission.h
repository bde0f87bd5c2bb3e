#pragma once

#include "game/bots/BotType.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Controls
{
// One goal of a level, edited in the level template: defeat every bot of a
// kind, or keep every citizen alive.
struct Mission
{
    static void Describe(Engine::TypeBuilder<Mission>& type);

    BotType botType = BotType::Enemy;
    // Replaced at the start of the level by the number of bots of the kind.
    int count = 1;
    bool completed = false;
};
} // namespace Controls
