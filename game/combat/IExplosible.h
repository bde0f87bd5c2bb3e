#pragma once

#include <glm/vec3.hpp>

namespace Entities
{
// Anything a blast sets off (barrels, cars). Found like IAttackable, on the
// scene object of the collider the blast reached.
class IExplosible
{
public:
    virtual ~IExplosible() = default;
    virtual void Explode(glm::vec3 origin) = 0;
};
} // namespace Entities
