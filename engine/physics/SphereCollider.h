#pragma once

#include "engine/physics/Collider.h"

namespace Engine
{
// A sphere volume; the radius scales with the largest axis of the object's scale.
class SphereCollider final : public Collider
{
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    ColliderShape GetShape() const override;
    static void Describe(TypeBuilder<SphereCollider>& type);
    glm::vec3 ClosestPoint(glm::vec3 point) const override;
};
} // namespace Engine
