/*
 * Listens to the living hit zones from Start to OnDestroy and turns each hit into the two events
 * through AttackedBody.
 */
#include "game/combat/EntityReact.h"

#include "engine/content/TypeRegistry.h"

namespace Entities
{
void EntityReact::Describe(Engine::TypeBuilder<EntityReact>& type)
{
    type.Name("EntityReact").Field("attackables", &EntityReact::attackables);
}

void EntityReact::Start()
{
    // A second Start would subscribe again and report each hit twice.
    if (_subscribed)
        return;
    _subscribed = true;
    // Through the virtual, so that a subclass's override hears the hits.
    for (const auto& zone : attackables)
        if (AttackableBodyPart* part = zone.Get())
            part->OnAttackedBody.Subscribe(this, &EntityReact::AttackedBody);
}

void EntityReact::OnDestroy()
{
    if (!_subscribed)
        return;
    _subscribed = false;
    // Walks the list as it is now, so a zone taken out since Start would not be unsubscribed here.
    for (const auto& zone : attackables)
        if (AttackableBodyPart* part = zone.Get())
            part->OnAttackedBody.Unsubscribe(this, &EntityReact::AttackedBody);
}

void EntityReact::AttackedBody(float /*damage*/, glm::vec3 /*hitPoint*/, BodyPart part)
{
    // The event without a body part goes first; damage and hit point are dropped here.
    OnAttacked.Raise();
    OnAttackedBody.Raise(part);
}

void EntityReact::SwitchState(bool activate)
{
    for (const auto& zone : attackables)
        if (AttackableBodyPart* part = zone.Get())
            part->SwitchState(activate);
}
} // namespace Entities
