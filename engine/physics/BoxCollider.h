#pragma once

#include "engine/physics/Collider.h"

namespace Engine
{
// A box volume: centre and full size in the object's space.
class BoxCollider final : public Collider
{
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    ColliderShape GetShape() const override;
    static void Describe(TypeBuilder<BoxCollider>& type);
    glm::vec3 ClosestPoint(glm::vec3 point) const override;
};
} // namespace Engine
