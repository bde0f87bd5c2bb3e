#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;

// A burst of sprites over the UI (coins flying from a chest, keys collected):
// particles spread from the emitter's rectangle and, when an attractor point
// is set, fly to it. Runs in real time so it plays over a paused game.
// OnStopped is raised once the last particle is gone.
class UiParticleEmitter final : public Component
{
public:
    static void Describe(TypeBuilder<UiParticleEmitter>& type);
    struct UiParticle
    {
        glm::vec2 position; // screen pixels
        glm::vec2 velocity;
        float age;
        float lifetime;
        float size;
    };

    std::string sprite = "coin";
    glm::vec4 color{1.0f, 0.85f, 0.2f, 1.0f};
    int count = 12;
    float lifetime = 0.9f;
    float speed = 600.0f; // pixels per second
    float size = 48.0f;   // pixels
    bool hasAttractor = false;
    glm::vec2 attractor{0.0f}; // screen pixels

    Event<> OnStopped;

    void OnCreate() override { _particles.reserve(64); }
    void Update() override;

    void Play();
    void Stop();
    bool IsPlaying() const { return !_particles.empty(); }
    // Moves the emitter onto the screen point of a world position seen by a
    // camera (a key picked up in the level appears where it was).
    void PlaceAtScreenPoint(glm::vec2 screenPoint)
    {
        _origin = screenPoint;
        _hasOrigin = true;
    }
    const std::vector<UiParticle>& Particles() const { return _particles; }

private:
    glm::vec2 Origin() const;
    std::vector<UiParticle> _particles;
    glm::vec2 _origin{0.0f};
    bool _hasOrigin = false;
};
} // namespace Engine
