#pragma once

#include "engine/physics/Collider.h"

namespace Engine
{
// A capsule along one local axis; height is end to end, caps included.
class CapsuleCollider final : public Collider
{
public:
    enum class Direction
    {
        X = 0,
        Y = 1,
        Z = 2,
    };

    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    Direction direction = Direction::Y;

    ColliderShape GetShape() const override;
    static void Describe(TypeBuilder<CapsuleCollider>& type);
    glm::vec3 ClosestPoint(glm::vec3 point) const override;

    // The two end points of the capsule's inner segment and its radius, in world space.
    void GetWorldSegment(glm::vec3& a, glm::vec3& b, float& worldRadius) const;
};

template <typename E> struct EnumBuilder;
void Describe(EnumBuilder<CapsuleCollider::Direction>& type);
} // namespace Engine
