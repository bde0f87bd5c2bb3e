/*
 * Produces repeatable pseudo-random numbers from a four-word state that Seed fills and NextUInt
 * advances. The ranges and shape functions all draw from that one state, so adding, dropping or
 * reordering calls changes the values that follow.
 */
#include "engine/core/Random.h"

#include <glm/geometric.hpp>

namespace Engine
{
namespace
{
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// splitmix32 spreads a small seed over the whole state.
std::uint32_t SplitMix(std::uint32_t& x)
{
    std::uint32_t z = (x += 0x9e3779b9u);
    z = (z ^ (z >> 16)) * 0x85ebca6bu;
    z = (z ^ (z >> 13)) * 0xc2b2ae35u;
    return z ^ (z >> 16);
}
} // namespace

void Random::Seed(std::uint32_t seed)
{
    for (auto& s : _s)
        s = SplitMix(seed);
}

std::uint32_t Random::NextUInt()
{
    const std::uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    const std::uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

float Random::Value()
{
    // 24 bits over [0, 2^24] inclusive so that 1.0 can come out.
    const std::uint32_t bits = NextUInt() % ((1u << 24) + 1u);
    return static_cast<float>(bits) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max)
{
    // An empty range returns without drawing, so the sequence does not advance.
    if (max <= min)
        return min;
    // Widened to 64 bits because max - min can overflow int: -2147483648 to 2147483647 spans
    // 4294967295.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextUInt() % span));
}

glm::vec3 Random::InsideUnitSphere()
{
    // Rejecting the cube's corners keeps the points evenly spread; about 52% pass, so the number
    // of draws varies.
    for (;;)
    {
        glm::vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

glm::vec2 Random::InsideUnitCircle()
{
    for (;;)
    {
        glm::vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

glm::vec3 Random::OnUnitSphere()
{
    for (;;)
    {
        glm::vec3 p = InsideUnitSphere();
        float len2 = glm::dot(p, p);
        // Lengths up to 0.001 are redrawn, as dividing by them would be imprecise or divide by
        // zero.
        if (len2 > 1e-6f)
            return p / glm::sqrt(len2);
    }
}
} // namespace Engine
