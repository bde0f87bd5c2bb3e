#pragma once

#include <glm/vec3.hpp>

namespace Entities
{
// Anything a shot or a blast can damage. Attackers find it on the scene
// object of the collider they hit.
class IAttackable
{
public:
    virtual ~IAttackable() = default;
    // hitPoint is the world point of the hit.
    virtual void Attacked(float damage, glm::vec3 hitPoint) = 0;
};
} // namespace Entities
