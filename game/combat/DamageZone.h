#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Player
{
// Where enemies aim at the player: a point on the body for a hit, or a point
// beside it (in the ignore area, outside the excluded box) for a near miss.
class DamageZone : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<DamageZone>& type);

    // Draws are bounded, so that badly placed areas cost a warning and not a
    // hung frame.
    static constexpr int MaxIgnoreDraws = 64;

    Engine::Ref<Engine::Collider> bodyArea;
    Engine::Ref<Engine::Collider> ignoreArea;
    Engine::Ref<Engine::Collider> ignoreExcludeArea;

    glm::vec3 GetBodyPoint();
    glm::vec3 GetIgnorePoint();

private:
    glm::vec3 RandomPointIn(const Engine::Collider& area);
};
} // namespace Player
