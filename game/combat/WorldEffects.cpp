/*
 * Shows damage labels and tracers through one cycle: take an idle instance from the keyed pool or
 * build one from its template, overwrite what the last use left, then schedule its motion. The
 * last scheduled step hands the instance back through Release, so callers must not return it
 * themselves. That step holds refs to the component and the transform, because either may be
 * destroyed before it runs.
 */
#include "game/combat/WorldEffects.h"

#include "engine/content/Instantiate.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

namespace Gameplay
{
namespace
{
// "-" and the damage's shortest text, written into the label's own string so
// that a pooled label reuses its storage.
void SetDamageText(Engine::TextMesh& label, float damage)
{
    const std::string number = Engine::NumberText::Default(damage);
    char text[48];
    text[0] = '-';
    // The sign takes one of the 48 bytes, so the number is cut to 47. For 17.5 the length is 4 and
    // the label gets 5 characters, "-17.5"; no terminator is needed because assign is given the
    // count.
    const std::size_t length = std::min(number.size(), sizeof(text) - 1);
    std::memcpy(text + 1, number.data(), length);
    label.text.assign(text, length + 1);
}
} // namespace

void WorldEffects::Describe(Engine::TypeBuilder<WorldEffects>& type)
{
    type.Name("WorldEffects")
        .Field("damageLabelPrefab", &WorldEffects::damageLabelPrefab)
        .Field("shootTrailPrefab", &WorldEffects::shootTrailPrefab);
}

void WorldEffects::Start()
{
    _camera = Engine::Camera::Main(GetEngine());
}

Engine::Camera* WorldEffects::MainCamera()
{
    // The camera may come after this component's first frame (a level that
    // spawns its player late); look again rather than never face it.
    if (!_camera)
        _camera = Engine::Camera::Main(GetEngine());
    return _camera.Get();
}

Engine::Transform* WorldEffects::Take(std::string_view key)
{
    // The pool hands instances out as they were returned, which is inactive after Release, so they
    // are switched on here. Null tells the caller to build a new one.
    Engine::Transform* instance = GetIntanceFromPool(key);
    if (instance)
        instance->GetSceneObject().SetActive(true);
    return instance;
}

void WorldEffects::Release(std::string_view key, const Engine::Ref<Engine::Transform>& instance)
{
    // An instance destroyed while its effect was running is dropped instead of being queued.
    Engine::Transform* live = instance.Get();
    if (!live)
        return;
    // Hidden before it is queued, since the pool itself does not deactivate what it stores.
    live->GetSceneObject().SetActive(false);
    ReturnInstanceToPool(key, live);
}

Engine::TextMesh* WorldEffects::SpawnDamageLabel(float damage, glm::vec3 position, bool fatal)
{
    Engine::TextMesh* label = nullptr;
    if (Engine::Transform* pooled = Take(DamageKey))
        label = pooled->GetSceneObject().GetComponent<Engine::TextMesh>();
    // Reached when the pool is empty and also when the pooled object no longer has its TextMesh.
    if (!label)
    {
        if (!damageLabelPrefab)
        {
            Engine::Log::Error("WorldEffects '{}': no damage label template", GetName());
            return nullptr;
        }
        label = Engine::Instantiate(GetEngine(), damageLabelPrefab, nullptr);
        if (!label)
        {
            Engine::Log::Error("WorldEffects: the damage label template has no TextMesh on its root");
            return nullptr;
        }
    }

    SetDamageText(*label, damage);
    // Also restores alpha to 1, which the previous fade of a pooled label left at 0.
    label->color = fatal ? glm::vec4(1.0f, 0.0f, 0.0f, 1.0f) : glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);

    Engine::Transform& transform = label->GetTransform();
    transform.SetPosition(position + glm::vec3(0.0f, LabelHeight, 0.0f));
    if (Engine::Camera* camera = MainCamera())
        transform.LookAt(camera->GetTransform().GetPosition());

    auto& tweens = GetEngine().Tweens();
    // The fade ends at 0.5 + 0.4 = 0.9 seconds, before the rise ends at 1.0, so the label is
    // already invisible when it is released.
    tweens
        .To(
            label, [label] { return label->color.w; }, [label](float alpha) { label->color.w = alpha; }, 0.0f,
            LabelFadeTime)
        .SetDelay(LabelFadeDelay)
        .SetClock(Engine::TweenClock::Game);
    Engine::Ref<WorldEffects> self(this);
    Engine::Ref<Engine::Transform> moved(&transform);
    // The rise is the longer of the two tweens, so its completion is the one that returns the
    // label. It starts from the height just set: a hit at y = 1 shows the label at 3 and lifts it
    // to 4.
    tweens.LocalMoveY(transform, transform.GetLocalPosition().y + LabelRise, LabelRiseTime)
        .SetClock(Engine::TweenClock::Game)
        .OnComplete(
            [self, moved]
            {
                if (WorldEffects* effects = self.Get())
                    effects->Release(DamageKey, moved);
            });
    return label;
}

Engine::TrailRenderer* WorldEffects::SpawnShootTrail(glm::vec3 sourcePoint, glm::vec3 targetPoint)
{
    Engine::TrailRenderer* trail = nullptr;
    if (Engine::Transform* pooled = Take(ShootTrailKey))
        trail = pooled->GetSceneObject().GetComponent<Engine::TrailRenderer>();
    // As with labels, a pooled object without its component is replaced by a new instance.
    if (!trail)
    {
        if (!shootTrailPrefab)
        {
            Engine::Log::Error("WorldEffects '{}': no shoot trail template", GetName());
            return nullptr;
        }
        trail = Engine::Instantiate(GetEngine(), shootTrailPrefab, nullptr);
        if (!trail)
        {
            Engine::Log::Error("WorldEffects: the shoot trail template has no TrailRenderer on its root");
            return nullptr;
        }
    }

    Engine::Transform& transform = trail->GetTransform();
    // Moved before the clearing, so that the trail starts empty at the new muzzle.
    transform.SetPosition(sourcePoint);
    // A pooled trail still holds the points of its last shot; without this it
    // would draw a streak from there to the new muzzle.
    trail->Clear();

    const glm::vec3 shot = targetPoint - sourcePoint;
    const float length = glm::length(shot);
    // The division gives the unit direction, and the length test keeps a shot of zero length from
    // dividing by zero. From (0, 0, 0) to (0, 0, 10) the end is (0, 0, 30).
    const glm::vec3 end = length > 1e-5f ? targetPoint + TrailOvershoot * (shot / length) : targetPoint;

    auto& tweens = GetEngine().Tweens();
    Engine::Ref<WorldEffects> self(this);
    Engine::Ref<Engine::Transform> moved(&transform);
    // The trail stays at the muzzle for 0.1 seconds, then jumps to the end in one step; it is not
    // moved gradually.
    tweens
        .DelayedCall(TrailMoveDelay,
                     [moved, end]
                     {
                         if (Engine::Transform* live = moved.Get())
                             live->SetPosition(end);
                     })
        .SetTarget(&transform);
    // Counted from the shot, not from the jump, which leaves the tracer 0.4 seconds at its end
    // point before it is pooled.
    tweens.DelayedCall(TrailLifetime,
                       [self, moved]
                       {
                           if (WorldEffects* effects = self.Get())
                               effects->Release(ShootTrailKey, moved);
                       });
    return trail;
}

void WorldEffects::MultiplyFXEffect(Engine::ParticleSystem& fx, int count)
{
    // The count replaces the cap of each system separately; it is neither a factor nor a total
    // shared among them.
    for (Engine::ParticleSystem* system : fx.GetComponentsInChildren<Engine::ParticleSystem>(true))
        system->SetMaxParticles(count);
}
} // namespace Gameplay
