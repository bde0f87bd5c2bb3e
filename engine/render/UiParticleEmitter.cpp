/*
 * Simulates bursts of particles in screen pixels on unscaled time. Play appends a burst, Update
 * ages, steers and removes particles, and Stop drops them at once. Update and Stop raise OnStopped
 * only when a filled list becomes empty, so an idle emitter stays silent.
 */
#include "engine/render/UiParticleEmitter.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Engine
{
glm::vec2 UiParticleEmitter::Origin() const
{
    // A placed point takes precedence over the rectangle and stays in force for later bursts.
    if (_hasOrigin)
        return _origin;
    if (const RectTransform* rect = GetSceneObject().GetComponent<RectTransform>())
        return rect->GetScreenRect().Center();
    return {0.0f, 0.0f};
}

void UiParticleEmitter::Play()
{
    Random& random = GetEngine().random;
    const glm::vec2 origin = Origin();
    // The cap equals the capacity reserved in OnCreate. With 60 particles alive, a burst of 12
    // adds only 4.
    for (int i = 0; i < count && _particles.size() < 64; ++i)
    {
        const float a = random.Range(0.0f, 6.2831853f);
        const float s = random.Range(0.4f, 1.0f) * speed;
        _particles.push_back({origin,
                              {std::cos(a) * s, std::sin(a) * s},
                              0.0f,
                              lifetime * random.Range(0.8f, 1.2f),
                              size * random.Range(0.7f, 1.0f)});
    }
}

void UiParticleEmitter::Stop()
{
    const bool wasPlaying = !_particles.empty();
    _particles.clear();
    if (wasPlaying)
        OnStopped.Raise();
}

void UiParticleEmitter::Update()
{
    if (_particles.empty())
        return;
    const float dt = GetTime().unscaledDeltaTime;
    for (UiParticle& p : _particles)
    {
        p.age += dt;
        if (hasAttractor)
        {
            // Spread out first, then home in on the attractor.
            const float u = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            const glm::vec2 toTarget = attractor - p.position;
            // The pull grows with the square of the age: a factor of 10 at half the lifetime, 40
            // at its end.
            p.velocity += toTarget * (u * u * 40.0f * dt);
            // The floor at zero keeps drag from reversing the velocity when a frame lasts over a
            // third of a second.
            p.velocity *= std::max(0.0f, 1.0f - 3.0f * dt);
        }
        p.position += p.velocity * dt;
    }
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const UiParticle& p) { return p.age >= p.lifetime; }),
                     _particles.end());
    if (_particles.empty())
        OnStopped.Raise();
}
} // namespace Engine
