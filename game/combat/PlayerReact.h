#pragma once

#include "engine/core/Ref.h"
#include "game/combat/EntityHealth.h"
#include "game/combat/EntityReact.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Player
{
// The player's reaction to enemy hits: every zone's damage goes to the
// player's health unchanged, with no head bonus and no cooldown.
class PlayerReact : public Entities::EntityReact
{
public:
    static void Describe(Engine::TypeBuilder<PlayerReact>& type);

    void Initialize(Entities::EntityHealth& health) { _health = &health; }
    void AttackedBody(float damage, glm::vec3 hitPoint, BodyPart part) override;

private:
    Engine::Ref<Entities::EntityHealth> _health;
};
} // namespace Player
