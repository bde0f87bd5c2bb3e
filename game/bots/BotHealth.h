#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/EntityHealth.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Bots
{
class BotAnimator;
class BotUI;

// A bot's health: on top of the plain pool it flinches and shows its bar on
// a hit that does not kill, hides the bar on death, and floats a damage
// number over the bot for every hit.
class BotHealth : public Entities::EntityHealth
{
public:
    static void Describe(Engine::TypeBuilder<BotHealth>& type);

    void Initialize(BotUI* botUI, BotAnimator* botAnimator, Engine::SceneObject* centerPoint);

    void TakeDamage(float damage, BodyPart part) override;
    void Die(BodyPart part) override;
    void OnRegularDamage() override;

private:
    void SpawnLabel(float damage, float healthBefore);
    void HideBar();

    Engine::Ref<BotUI> _botUI;
    Engine::Ref<BotAnimator> _animator;
    Engine::Ref<Engine::SceneObject> _centerPoint;
};
} // namespace Bots
