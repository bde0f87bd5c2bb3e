#pragma once

#include "engine/scene/Component.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Player
{
// The player: places itself at the level's marker, shoots, and reports its
// death as a loss. This is the seed of that class: so far only the object
// the game controller and the other systems point at.
class PlayerBase : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<PlayerBase>& type);
};
} // namespace Player
