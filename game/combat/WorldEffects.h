#pragma once

#include "engine/camera/Camera.h"
#include "engine/content/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Transform.h"
#include "game/common/PoolSystem.h"

#include <glm/vec3.hpp>
#include <string_view>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Gameplay
{
// Floating damage numbers over hit bots and the tracers of enemy shots, both
// pooled by key. The game controller hands it out to whoever needs it.
class WorldEffects : public Helpers::PoolSystem<Engine::Transform>
{
public:
    static void Describe(Engine::TypeBuilder<WorldEffects>& type);

    static constexpr std::string_view DamageKey = "Damage";
    static constexpr std::string_view ShootTrailKey = "ShootTrail";

    Engine::TemplateRef<Engine::TextMesh> damageLabelPrefab;
    Engine::TemplateRef<Engine::TrailRenderer> shootTrailPrefab;

    void Start() override;

    // "-17.5" two units above `position`, facing the camera: red when the hit
    // killed, white otherwise. It fades and rises in game time, then goes
    // back to the pool. Returns the label, or nullptr without a template.
    Engine::TextMesh* SpawnDamageLabel(float damage, glm::vec3 position, bool fatal);
    // A tracer from the muzzle through the target and 20 units beyond, on
    // real-time delays. Returns the trail, or nullptr without a template.
    Engine::TrailRenderer* SpawnShootTrail(glm::vec3 sourcePoint, glm::vec3 targetPoint);
    // Caps the particle count of `fx` and of every particle effect below it.
    void MultiplyFXEffect(Engine::ParticleSystem& fx, int count);

    // Label motion, in seconds of game time.
    static constexpr float LabelHeight = 2.0f;
    static constexpr float LabelFadeDelay = 0.5f;
    static constexpr float LabelFadeTime = 0.4f;
    static constexpr float LabelRise = 1.0f;
    static constexpr float LabelRiseTime = 1.0f;
    // Tracer timing, in seconds of real time, and how far it flies past the target.
    static constexpr float TrailMoveDelay = 0.1f;
    static constexpr float TrailLifetime = 0.5f;
    static constexpr float TrailOvershoot = 20.0f;

private:
    Engine::Transform* Take(std::string_view key);
    void Release(std::string_view key, const Engine::Ref<Engine::Transform>& instance);
    Engine::Camera* MainCamera();

    Engine::Ref<Engine::Camera> _camera;
};
} // namespace Gameplay
