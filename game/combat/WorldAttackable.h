#pragma once

#include "engine/scene/Component.h"
#include "game/combat/FxEnum.h"
#include "game/combat/IAttackable.h"

#include <glm/vec3.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Entities
{
// Scenery (stone, wood) that shows an impact effect where it is hit and
// takes no damage.
class WorldAttackable : public Engine::Component, public IAttackable
{
public:
    static void Describe(Engine::TypeBuilder<WorldAttackable>& type);

    // None shows nothing.
    FxEnum attackedFX = FxEnum::None;

    void Attacked(float damage, glm::vec3 hitPoint) override;

    // How long the impact effect plays, in seconds.
    static constexpr float ImpactPlayTime = 1.0f;
};
} // namespace Entities
