#pragma once

#include <glm/vec3.hpp>

namespace Engine
{
class Random;
}

namespace Helpers
{
// Random directions for scattering effects and forces.
class RandomDirectionExtension
{
public:
    // x, y and z drawn in that order, each uniform in [-1, 1]; not normalised.
    static glm::vec3 GetRandomDirection(Engine::Random& random);
};
} // namespace Helpers
