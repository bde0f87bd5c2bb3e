#pragma once

#include "engine/scene/Component.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Gameplay
{
// The room of chests opened with collected keys between levels. This is the
// seed of that class: so far only the root of its template, which the game
// controller spawns when two keys are held.
class ChestRoom : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<ChestRoom>& type);
};
} // namespace Gameplay
