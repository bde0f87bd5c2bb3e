/*
 * Adds feedback to the plain health pool. A hit passes through the base, which does the
 * arithmetic, and then a label is spawned from the health before and after it. The animator, bar
 * and centre point come from Initialize and may be empty, in which case that part of the feedback
 * is skipped. BotReact calls Die directly for an explosion, without going through TakeDamage here.
 */
#include "game/bots/BotHealth.h"

#include "engine/content/TypeRegistry.h"
#include "game/bots/BotAnimator.h"
#include "game/bots/BotUI.h"
#include "game/combat/WorldEffects.h"
#include "game/progression/GameControl.h"

#include <cmath>

namespace Bots
{
void BotHealth::Describe(Engine::TypeBuilder<BotHealth>& type)
{
    type.Name("BotHealth").Base<Entities::EntityHealth>();
}

void BotHealth::Initialize(BotUI* botUI, BotAnimator* botAnimator, Engine::SceneObject* centerPoint)
{
    _botUI = botUI;
    _animator = botAnimator;
    _centerPoint = centerPoint;
}

void BotHealth::TakeDamage(float damage, BodyPart part)
{
    // The base refuses such a hit, and a label for it would read "nan".
    if (!std::isfinite(damage))
    {
        EntityHealth::TakeDamage(damage, part);
        return;
    }
    // Read before the base call changes it. With 30 left, a hit of 50 is shown as 30, while a hit
    // of 20 is shown as 20.
    const float healthBefore = _health;
    EntityHealth::TakeDamage(damage, part);
    SpawnLabel(damage, healthBefore);
}

void BotHealth::SpawnLabel(float damage, float healthBefore)
{
    Controls::GameControl* control = Controls::GameControl::Instance.Get();
    Gameplay::WorldEffects* effects = control ? control->worldEffects.Get() : nullptr;
    if (!effects)
        return;
    // An overkill shows what the bot had left, not the size of the shot.
    const float shown = healthBefore - damage < 0.0f ? healthBefore : damage;
    const Engine::SceneObject* center = _centerPoint.Get();
    const glm::vec3 position = center ? center->GetTransform().GetPosition() : GetTransform().GetPosition();
    // Health is read after the hit here, so the flag is true when the hit left nothing.
    effects->SpawnDamageLabel(shown, position, _health <= 0.0f);
}

void BotHealth::Die(BodyPart part)
{
    EntityHealth::Die(part);
    HideBar();
}

void BotHealth::OnRegularDamage()
{
    if (BotAnimator* animator = _animator.Get())
        animator->PlayReact();
    if (BotUI* ui = _botUI.Get())
        if (UI::HealthBar* bar = ui->HealthBar())
            bar->Activate(_health, initialHealth);
}

void BotHealth::HideBar()
{
    if (BotUI* ui = _botUI.Get())
        if (UI::HealthBar* bar = ui->HealthBar())
            bar->Deactivate();
}
} // namespace Bots
