#pragma once

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
// One live particle, in world space.
struct Particle
{
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float size = 0.1f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

// Camera-facing particles: bursts and steady emission from a sphere or a cone
// around the object, simulated in game time. Stopping ends emission and lets
// the live particles finish; Clear removes them at once. Storage is sized to
// maxParticles when it changes, never per frame.
class ParticleSystem final : public Component
{
public:
    static void Describe(TypeBuilder<ParticleSystem>& type);
    void OnEnable() override;
    void OnDisable() override;
    // Emission.
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = false;
    float rateOverTime = 0.0f; // particles per second while emitting
    int burstCount = 20;       // emitted at once when playing starts (and each loop)
    float shapeRadius = 0.1f;
    float coneAngle = 180.0f; // degrees around the object's forward; 180 = all directions

    // Each particle.
    float startLifetimeMin = 0.4f, startLifetimeMax = 0.8f;
    float startSpeedMin = 1.0f, startSpeedMax = 3.0f;
    float startSizeMin = 0.1f, startSizeMax = 0.2f;
    glm::vec4 startColor{1.0f, 0.8f, 0.3f, 1.0f};
    glm::vec4 endColor{1.0f, 0.3f, 0.1f, 0.0f};
    float endSizeFactor = 1.5f;
    float gravityModifier = 0.0f;
    float drag = 0.0f;
    // A texture-like hint for the renderer: "spark", "smoke", "blood", "coin".
    std::string look = "spark";

    void OnCreate() override;
    void Update() override;

    // Play and Stop act on the particle systems of the objects below too, so
    // an effect built of several systems (sparks and their dust) plays whole.
    void Play();
    // Emission stops; live particles finish unless clear is set.
    void Stop(bool clear = false);
    void Clear();
    // Advances the simulation by dt seconds (Update calls it with game time).
    void Simulate(float dt);

    bool IsPlaying() const { return _playing || !_particles.empty(); }
    bool IsEmitting() const { return _playing; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }

    int GetMaxParticles() const { return _maxParticles; }
    void SetMaxParticles(int count);

private:
    void PlayOwn();
    void StopOwn(bool clear);
    template <typename F> void ForEachBelow(F&& act);
    void Emit(int count);

    std::vector<Particle> _particles;
    int _maxParticles = 100;
    bool _playing = false;
    float _time = 0.0f;
    float _emitDebt = 0.0f;
};
} // namespace Engine
