/*
 * Ties the joint's registration with the physics world to its life as a component: enabling
 * registers it, and disabling, destroying or destructing it unregisters it if _world is set.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/content/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine
{
// The last chance to leave the world before the joint's memory goes.
CharacterJoint::~CharacterJoint()
{
    if (_world)
        _world->Unregister(*this);
}

void CharacterJoint::Describe(TypeBuilder<CharacterJoint>& type)
{
    type.Name("CharacterJoint")
        .Field("connectedBody", &CharacterJoint::connectedBody)
        .Field("anchor", &CharacterJoint::anchor)
        .Field("axis", &CharacterJoint::axis)
        .Field("swingLimit", &CharacterJoint::swingLimit)
        .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
        .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
        .Field("enableCollision", &CharacterJoint::enableCollision);
}

// Without a world the answer is simply false.
bool CharacterJoint::IsHolding() const
{
    return _world && _world->IsHolding(*this);
}

void CharacterJoint::OnEnable()
{
    PhysicsWorld::Of(GetEngine()).Register(*this);
}

void CharacterJoint::OnDisable()
{
    if (_world)
        _world->Unregister(*this);
}

void CharacterJoint::OnDestroy()
{
    if (_world)
        _world->Unregister(*this);
}
} // namespace Engine
