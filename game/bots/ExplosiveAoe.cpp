/*
 * Makes an object blow up once, when a bullet hits it or its explosible goes off. Start sizes two
 * trigger spheres, closes them and hooks the handlers; Explode opens both for BlastTime. While
 * they are open, the inner sphere explodes the explosibles it meets and the outer one deals damage
 * by distance to tagged colliders beyond the inner radius. Explode and the explosible can each set
 * off the other, and the exploded flag on either side ends the loop.
 */
#include "game/bots/ExplosiveAoe.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/combat/CameraController.h"
#include "game/combat/IAttackable.h"
#include "game/combat/SoundsHolder.h"

#include <algorithm>
#include <cmath>

namespace Entities
{
namespace
{
float HorizontalDistance(glm::vec3 a, glm::vec3 b)
{
    // Height is left out: points 3 apart in x and 4 in z are 5 apart, however far one stands above
    // the other.
    return std::hypot(a.x - b.x, a.z - b.z);
}

void SetObjectActive(Engine::Component* component, bool active)
{
    // A notifier that was not assigned is passed over.
    if (component)
        component->GetSceneObject().SetActive(active);
}
} // namespace

void ExplosiveAoe::Describe(Engine::TypeBuilder<ExplosiveAoe>& type)
{
    type.Name("ExplosiveAoe")
        .Field("activeOnStart", &ExplosiveAoe::activeOnStart)
        .Field("mainNotifier", &ExplosiveAoe::mainNotifier)
        .Field("model", &ExplosiveAoe::model)
        .Field("explosible", &ExplosiveAoe::explosible)
        .Field("explodeNotifier", &ExplosiveAoe::explodeNotifier)
        .Field("explodeRadius", &ExplosiveAoe::explodeRadius)
        .Field("explosionFX", &ExplosiveAoe::explosionFX)
        .Field("explosionFXScale", &ExplosiveAoe::explosionFXScale)
        .Field("radiusNotifier", &ExplosiveAoe::radiusNotifier)
        .Field("outRadius", &ExplosiveAoe::outRadius)
        .Field("minMaxDamage", &ExplosiveAoe::minMaxDamage);
}

void ExplosiveAoe::Start()
{
    if (Helpers::CollisionNotifier* notifier = radiusNotifier.Get())
        _radiusCollider = notifier->GetComponent<Engine::SphereCollider>();
    if (Helpers::CollisionNotifier* notifier = explodeNotifier.Get())
        _explodeCollider = notifier->GetComponent<Engine::SphereCollider>();
    // The field replaces whatever radius the collider had, so the sphere agrees with the distance
    // test in OnRadiusTriggerEnter.
    if (Engine::SphereCollider* inner = _explodeCollider.Get())
        inner->radius = explodeRadius;
    else
        Engine::Log::Warning("explosive '{}': the inner blast has no sphere collider", GetName());
    if (Engine::SphereCollider* outer = _radiusCollider.Get())
        outer->radius = outRadius;
    else
        Engine::Log::Warning("explosive '{}': the outer blast has no sphere collider", GetName());

    // Both spheres stay closed until Explode opens them.
    SetBlastOpen(false);

    // Assigns and tests in one step. The copy lets OnDestroy unsubscribe from the same notifier
    // even if the public field has changed since, and the three blocks below work the same way.
    if ((_mainListened = mainNotifier))
        _mainListened->OnCustomTriggerEnter.Subscribe(this, &ExplosiveAoe::OnMainTriggerEnter);
    if ((_explodeListened = explodeNotifier))
        _explodeListened->OnCustomTriggerEnter.Subscribe(this, &ExplosiveAoe::OnExplodeTriggerEnter);
    if ((_radiusListened = radiusNotifier))
        _radiusListened->OnCustomTriggerEnter.Subscribe(this, &ExplosiveAoe::OnRadiusTriggerEnter);
    if ((_explosibleListened = explosible))
        _explosibleListened->OnExplode.Subscribe(this, &ExplosiveAoe::OnExplosibleExplode);

    // Being disabled makes OnMainTriggerEnter ignore bullets, but a blast on the explosible still
    // gets through, because neither its handler nor Explode tests the state.
    if (!activeOnStart)
        SetEnabled(false);
}

void ExplosiveAoe::OnDestroy()
{
    if (Helpers::CollisionNotifier* notifier = _mainListened.Get())
        notifier->OnCustomTriggerEnter.Unsubscribe(this, &ExplosiveAoe::OnMainTriggerEnter);
    if (Helpers::CollisionNotifier* notifier = _explodeListened.Get())
        notifier->OnCustomTriggerEnter.Unsubscribe(this, &ExplosiveAoe::OnExplodeTriggerEnter);
    if (Helpers::CollisionNotifier* notifier = _radiusListened.Get())
        notifier->OnCustomTriggerEnter.Unsubscribe(this, &ExplosiveAoe::OnRadiusTriggerEnter);
    if (Explosible* own = _explosibleListened.Get())
        own->OnExplode.Unsubscribe(this, &ExplosiveAoe::OnExplosibleExplode);
    // The pending call holds a bare pointer to this object, so it must not outlive it.
    _closeTween.Kill();
}

void ExplosiveAoe::SwitchState(bool activate)
{
    // Turns the response to bullets on or off and explodes nothing by itself.
    SetEnabled(activate);
}

void ExplosiveAoe::Explode()
{
    if (_exploded)
        return;
    // Set before any of the work, because exploding the explosible below raises the event that
    // leads back into this method.
    _exploded = true;

    if (Engine::SceneObject* intact = model.Get())
        intact->SetActive(false);
    SetBlastOpen(true);

    if (Engine::ParticleSystem* effect = explosionFX.Get())
    {
        // The effect grows with the inner radius: a radius of 4 and an effect scale of 0.5 give a
        // local scale of 2 on each axis.
        effect->GetTransform().SetLocalScale(glm::vec3(1.0f) * explodeRadius * explosionFXScale);
        effect->GetSceneObject().SetActive(true);
        // An effect under a blast sphere may already have started as it opened.
        if (!effect->IsEmitting())
            effect->Play();
    }

    _closeTween.Kill();
    // Until this call closes the spheres, a collider that enters them is still caught by the
    // blast.
    _closeTween =
        GetEngine().Tweens().DelayedCall(BlastTime, [this] { SetBlastOpen(false); }).SetTarget(this);

    // After a bullet hit, the explosible has not heard of the blast yet and is told here; if it
    // already reports having exploded, it is left alone.
    if (Explosible* own = explosible.Get(); own && !own->Exploded())
    {
        // The model has been switched off by now, but its position still marks the centre.
        const glm::vec3 centre = model ? model->GetTransform().GetPosition() : GetTransform().GetPosition();
        own->Explode(centre);
    }

    if (Gameplay::SoundsHolder* sounds = Gameplay::SoundsHolder::Instance.Get())
        Gameplay::SoundsHolder::Play(sounds->explosion);
    if (Controls::CameraController* cameras = Controls::CameraController::Instance.Get())
        cameras->Shake();
}

float ExplosiveAoe::GetDamageByDistance(float p) const
{
    // Beyond the ring's edge (a large collider whose centre lies outside the
    // sphere) the damage stays at the top of the range.
    p = std::clamp(p, 0.0f, 1.0f);
    // The result runs from x at p = 0 to y at p = 1, rounded down. With a range of 10 to 35, p =
    // 0.5 gives 22.5 and so 22.
    return std::floor(minMaxDamage.x + p * (minMaxDamage.y - minMaxDamage.x));
}

void ExplosiveAoe::OnMainTriggerEnter(Engine::Collider& other)
{
    if (IsEnabled() && other.CompareTag("Bullet"))
        Explode();
}

void ExplosiveAoe::OnExplodeTriggerEnter(Engine::Collider& other)
{
    // No tag is asked for here: having the IExplosible interface on the collider's own object is
    // enough.
    IExplosible* target = other.GetSceneObject().GetComponent<IExplosible>();
    if (!target)
        return;
    const glm::vec3 centre =
        mainNotifier ? mainNotifier->GetTransform().GetPosition() : GetTransform().GetPosition();
    target->Explode(centre);
}

void ExplosiveAoe::OnRadiusTriggerEnter(Engine::Collider& other)
{
    // Colliders with other tags take no damage from the outer sphere.
    if (!other.CompareTag("Body") && !other.CompareTag("Attackable"))
        return;
    IAttackable* attackable = other.GetSceneObject().GetComponent<IAttackable>();
    const glm::vec3 targetPosition = other.GetTransform().GetPosition();
    // The inner sphere deals with what stands this close.
    if (HorizontalDistance(GetTransform().GetPosition(), targetPosition) <= explodeRadius)
        return;
    if (!attackable)
        return;
    const glm::vec3 centre =
        mainNotifier ? mainNotifier->GetTransform().GetPosition() : GetTransform().GetPosition();
    // With an outer radius of 8, a target 6 away gets p = 0.75. A radius of zero or less gives 1
    // instead of dividing by it.
    const float p = outRadius > 0.0f ? HorizontalDistance(centre, targetPosition) / outRadius : 1.0f;
    // Struck where the blast meets it, on the side facing the blast: a body
    // the ring kills is thrown away from the blast (not from its own feet),
    // and a wall shows its impact there rather than at its base.
    attackable->Attacked(GetDamageByDistance(p), other.ClosestPoint(centre));
}

void ExplosiveAoe::OnExplosibleExplode(glm::vec3 /*origin*/)
{
    // This is how another blast sets this one off in a chain: it explodes the explosible, whose
    // event arrives here.
    Explode();
}

void ExplosiveAoe::SetBlastOpen(bool open)
{
    // Whole objects are switched, not just their colliders, so whatever sits beneath a notifier
    // goes on and off with it.
    SetObjectActive(explodeNotifier.Get(), open);
    SetObjectActive(radiusNotifier.Get(), open);
}
} // namespace Entities
