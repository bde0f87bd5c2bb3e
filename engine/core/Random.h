#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace Engine
{
// The engine's seedable generator (xoshiro128**). The same seed gives the
// same sequence on every build, which keeps headless runs repeatable.
class Random
{
public:
    explicit Random(std::uint32_t seed = 0) { Seed(seed); }
    void Seed(std::uint32_t seed);

    std::uint32_t NextUInt();
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform in [min, max): the maximum is excluded. Returns min when max <= min.
    int Range(int min, int max);
    // A point inside (or on) the unit sphere / circle.
    glm::vec3 InsideUnitSphere();
    glm::vec2 InsideUnitCircle();
    glm::vec3 OnUnitSphere();

private:
    std::uint32_t _s[4];
};
} // namespace Engine
