/*
 * Tells the content system which physics types exist and which of their members content can set,
 * each under a string name. RegisterPhysicsTypes hands the types to the registry, and the Describe
 * functions supply the names, the base type and the member pointers. The strings are separate from
 * the C++ names, so renaming a member leaves its content name alone, while changing a string
 * changes what content must say.
 */
#include "engine/physics/RegisterPhysicsTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine
{
void Collider::Describe(TypeBuilder<Collider>& type)
{
    type.Name("Collider").Field("isTrigger", &Collider::isTrigger);
}

// isTrigger is not listed here because Base<Collider>() refers to the Collider description, which
// already names it.
void BoxCollider::Describe(TypeBuilder<BoxCollider>& type)
{
    type.Name("BoxCollider")
        .Base<Collider>()
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type)
{
    type.Name("SphereCollider")
        .Base<Collider>()
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
}

// Enums are described by free functions, since an enum cannot have member functions.
void Describe(EnumBuilder<CapsuleCollider::Direction>& type)
{
    type.Name("CapsuleDirection")
        .Value("X", CapsuleCollider::Direction::X)
        .Value("Y", CapsuleCollider::Direction::Y)
        .Value("Z", CapsuleCollider::Direction::Z);
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type)
{
    type.Name("CapsuleCollider")
        .Base<Collider>()
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

// The last three names are unions of single axes: FreezePosition is 2 | 4 | 8 = 14, FreezeRotation
// is 16 | 32 | 64 = 112 and FreezeAll is 126.
void Describe(EnumBuilder<RigidbodyConstraints>& type)
{
    type.Name("RigidbodyConstraints")
        .Value("None", RigidbodyConstraints::None)
        .Value("FreezePositionX", RigidbodyConstraints::FreezePositionX)
        .Value("FreezePositionY", RigidbodyConstraints::FreezePositionY)
        .Value("FreezePositionZ", RigidbodyConstraints::FreezePositionZ)
        .Value("FreezeRotationX", RigidbodyConstraints::FreezeRotationX)
        .Value("FreezeRotationY", RigidbodyConstraints::FreezeRotationY)
        .Value("FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ)
        .Value("FreezePosition", RigidbodyConstraints::FreezePosition)
        .Value("FreezeRotation", RigidbodyConstraints::FreezeRotation)
        .Value("FreezeAll", RigidbodyConstraints::FreezeAll);
}

// Just the settings are described; velocities, gathered forces and move targets are run-time
// state.
void Rigidbody::Describe(TypeBuilder<Rigidbody>& type)
{
    type.Name("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints);
}

void RegisterPhysicsTypes(TypeRegistry& registry)
{
    // Collider goes ahead of the three shapes that name it as their base.
    registry.Register<Collider>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<Rigidbody>();
    registry.Register<CharacterJoint>();
}
} // namespace Engine
