/*
 * Spawns, moves and retires the particles of one emitter, all held in one vector capped at
 * _maxParticles. Each Update hands the frame time to Simulate, which ages the live particles first
 * and emits new ones after. Play and Stop also reach systems on child objects, while PlayOwn and
 * StopOwn change only this one.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine
{
void ParticleSystem::OnCreate()
{
    _particles.reserve(static_cast<std::size_t>(_maxParticles));
    // Each system of an effect wakes on its own.
    if (playOnAwake)
        PlayOwn();
}

void ParticleSystem::SetMaxParticles(int count)
{
    _maxParticles = std::max(0, count);
    // Cuts from the back, where Emit appends, so the newest particles go first.
    if (static_cast<int>(_particles.size()) > _maxParticles)
        _particles.resize(static_cast<std::size_t>(_maxParticles));
    _particles.reserve(static_cast<std::size_t>(_maxParticles));
}

template <typename F> void ParticleSystem::ForEachBelow(F&& act)
{
    act(*this);
    GetSceneObject().VisitHierarchy(
        [&](SceneObject& object)
        {
            // Its own object is skipped because act has already run on this system.
            if (&object != &GetSceneObject())
                if (ParticleSystem* below = object.GetComponent<ParticleSystem>())
                    act(*below);
            return true;
        },
        false);
}

void ParticleSystem::Play()
{
    ForEachBelow([](ParticleSystem& system) { system.PlayOwn(); });
}

void ParticleSystem::Stop(bool clear)
{
    ForEachBelow([clear](ParticleSystem& system) { system.StopOwn(clear); });
}

void ParticleSystem::PlayOwn()
{
    _playing = true;
    // Live particles stay, so playing again adds a fresh burst to those still in flight.
    _time = 0.0f;
    _emitDebt = 0.0f;
    Emit(burstCount);
}

void ParticleSystem::StopOwn(bool clear)
{
    _playing = false;
    if (clear)
        Clear();
}

void ParticleSystem::Clear()
{
    _particles.clear();
}

void ParticleSystem::Update()
{
    Simulate(GetTime().deltaTime);
}

void ParticleSystem::Emit(int count)
{
    Random& random = GetEngine().random;
    const Transform& t = GetTransform();
    const glm::vec3 origin = t.GetPosition();
    const glm::quat rotation = t.GetRotation();
    const float cosLimit = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < _maxParticles; ++i)
    {
        // A direction inside the cone around forward (z).
        glm::vec3 local = random.OnUnitSphere();
        // Directions outside the cone are redrawn inside it rather than retried: coneAngle 60
        // gives cosLimit 0.5, and a redrawn z of 0.8 gives r = 0.6, still unit length.
        if (local.z < cosLimit)
        {
            float z = random.Range(cosLimit, 1.0f);
            float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            float a = random.Range(0.0f, 6.2831853f);
            local = {r * std::cos(a), r * std::sin(a), z};
        }
        const glm::vec3 dir = rotation * local;
        Particle p;
        p.position = origin + dir * random.Range(0.0f, shapeRadius);
        p.velocity = dir * random.Range(startSpeedMin, startSpeedMax);
        p.lifetime = std::max(0.01f, random.Range(startLifetimeMin, startLifetimeMax));
        p.size = random.Range(startSizeMin, startSizeMax);
        p.color = startColor;
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt)
{
    if (dt <= 0.0f)
        return;
    const glm::vec3 gravity{0.0f, -9.81f * gravityModifier, 0.0f};
    for (Particle& p : _particles)
    {
        p.age += dt;
        p.velocity += gravity * dt;
        // The floor of zero keeps a large drag * dt from reversing the velocity.
        if (drag > 0.0f)
            p.velocity *= std::max(0.0f, 1.0f - drag * dt);
        p.position += p.velocity * dt;
        const float u = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        p.color = startColor + (endColor - startColor) * u;
    }
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     _particles.end());

    // Ageing and removal come before this return, so a stopped system still lets its particles run
    // out.
    if (!_playing)
        return;
    _time += dt;
    if (rateOverTime > 0.0f)
    {
        // Carries fractions between frames: 50 per second at dt 0.016 adds 0.8, so the first frame
        // emits none and the second reaches 1.6, emits one and keeps 0.6.
        _emitDebt += rateOverTime * dt;
        const int n = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(n);
        Emit(n);
    }
    if (_time >= duration)
    {
        if (looping)
        {
            _time -= duration;
            Emit(burstCount);
        }
        else
        {
            _playing = false;
        }
    }
}
} // namespace Engine
