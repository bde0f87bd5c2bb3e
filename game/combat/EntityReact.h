#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/combat/AttackableBodyPart.h"
#include "game/combat/BodyPart.h"
#include "game/combat/IReact.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Entities
{
// A character's reaction to hits: it hears every hit zone and reports the
// hits. How a hit becomes damage is the subclasses' business (the player
// passes it on, the bots weigh head shots and cool down).
class EntityReact : public Engine::Component, public IReact
{
public:
    static void Describe(Engine::TypeBuilder<EntityReact>& type);

    Engine::Event<> OnAttacked;
    Engine::Event<BodyPart> OnAttackedBody;

    // The character's hit zones.
    std::vector<Engine::Ref<AttackableBodyPart>> attackables;

    // Subclasses that extend these call the base first.
    void Start() override;
    void OnDestroy() override;

    // Every zone's hit ends here; the base only raises the events.
    virtual void AttackedBody(float damage, glm::vec3 hitPoint, BodyPart part);
    // Turns every zone's collider on or off.
    virtual void SwitchState(bool activate);

    Engine::Event<>& AttackedEvent() override { return OnAttacked; }

private:
    bool _subscribed = false;
};
} // namespace Entities
